// Where the window program lies beside the command-line program `icdconvert`.
//
// `icdconvert` itself loads no window libraries, so that a `convert` run stays
// small; the window is a second program it starts in its own place. That
// program is looked for only next to the running executable (never through
// PATH or the environment): in an installed tree under the libexec folder
// named at build time, in the build tree in the same folder.
#ifndef ICD_UI_WINDOWPROGRAM_H
#define ICD_UI_WINDOWPROGRAM_H

#include <string>

// The window program's path, or empty (errno set) when none is found.
std::string WindowProgramPath();

// Runs the window program in this process with the same arguments. Returns
// only when it could not be started, with errno set.
void StartWindowProgram(char** argv);

#endif  // ICD_UI_WINDOWPROGRAM_H
