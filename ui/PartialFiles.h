// What a cancelled run leaves behind: its output and report hold only part
// of a run, so they go.
#pragma once

#include <string>

// Removes the partial file under `name`. A plain file is removed; a symbolic
// link to a plain file stays and the file it leads to is emptied; anything
// else (a device, a pipe, a name that is gone) is left alone. Returns the
// empty text when nothing partial is left, else why it could not be removed
// (the C library's words for errno, as the runs' messages have them).
std::string RemovePartialFile(const std::string& name);
