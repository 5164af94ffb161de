#include "OsArguments.h"

#include <windows.h>
#include <shellapi.h>

#include "Wide.h"

namespace os {

ProgramArguments::ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide != nullptr) {
    for (int i = 0; i < count; ++i) texts_.push_back(win32::Utf8(wide[i]));
    ::LocalFree(wide);
  } else {
    texts_.assign(argv, argv + argc);  // no wide command line to be had: keep what the run time gave
  }
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

}  // namespace os
