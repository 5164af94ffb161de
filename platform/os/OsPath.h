// Full path of a file name (GetFullPathNameW on Windows, its stand-in on
// POSIX), the same name with its symbolic links followed, and the current
// folder such names are resolved against. Every call goes through the Env in
// place (OsEnv.h).
//
// Guarantees of FullPathName: the result is absolute and lexically
// normalised ("." and ".." resolved, repeated separators folded) without
// touching the file system beyond reading the current directory (and, on
// Windows, the current folder of a drive named without one); there is no
// length limit beyond the system's own. On Windows drive letters, network
// names ("\\server\share") and either slash are understood and the result
// uses backslashes. An empty name or an unreadable current directory is a
// failure, reported through the last system error (and errno) so that the
// caller can add the system's text to its message.
#pragma once

#include <string>

namespace os {

// Returns true and stores the full path of `name` in `full`; returns false
// when no full path can be formed.
bool FullPathName(const char* name, std::string& full);

// The full path of `name` with every symbolic link in the part of it that
// exists followed, and the rest as written: two names that lead to one place
// get one text, whether the file there exists yet or not (letter case aside
// where the system does not tell it apart). False, errno set, when no full
// path can be formed or the existing part cannot be resolved (a loop of
// links, a folder that may not be searched).
bool ResolvedPath(const char* name, std::string& resolved);

// Makes `folder` the process's current folder, against which relative names
// are resolved from then on; false (last system error set) when it cannot.
bool SetCurrentFolder(const char* folder);

// The user's documents folder, where a program keeps files the user makes:
// on Windows the Documents known folder (SHGetKnownFolderPath); on POSIX
// $XDG_DOCUMENTS_DIR when set, else ~/Documents when it is a folder, else the
// home folder. Empty when none is known.
std::string DocumentsFolder();

}  // namespace os
