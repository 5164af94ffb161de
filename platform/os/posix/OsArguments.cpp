/*
 * Copies the arguments and builds a null-terminated array of pointers into the copies.
 */
#include "OsArguments.h"

namespace os {

ProgramArguments::ProgramArguments(int argc, char** argv) : texts_(argv, argv + argc) {
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

}  // namespace os
