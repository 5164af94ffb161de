// The report block of ICDException on standard output: the one text this
// program writes to standard output for an error, which only the window
// prints. It is a library of its own so that nothing else links it. The
// block goes out the one way every console text goes (os::WriteStandard), so
// a console shows a name of any language whole.
#include <string>

#include "OsStandardStreams.h"
#include "engine/ICDException.h"

void ICDException::Print() const {
  const std::string block = std::string("ICD Conversion Exception: \n") + "  Message:   " + GetMessage() + "\n" +
                            "  Module:    " + GetModule() + "\n" + "  Call Path: " + GetCallPath() + "\n" +
                            "  Level:     " + std::to_string(static_cast<int>(static_cast<signed char>(GetLevel()))) +
                            "\n\n";
  os::WriteStandard(1, block);
}
