// The entries of a folder: the one lister of this program (the window's
// temporary review lists, a save clearing what a killed save left), and the
// few other folder services the window needs, through the Env in place
// (OsEnv.h).
//
// Guarantees: names are UTF-8 on every system (on Windows read through the
// wide calls), without the folder and without "." and ".."; the order is the
// system's. A folder that cannot be read to its end returns false with the
// last system error set (and `names` holding what was read before).
#pragma once

#include <string>
#include <vector>

namespace os {

bool ListFolder(const std::string& folder, std::vector<std::string>& names);

// True when `name` is a folder (symbolic links followed).
bool IsFolder(const std::string& name);

// Makes `folder` and the folders above it that are missing; true when it is
// a folder afterwards, else false with the last system error set.
bool CreateFolders(const std::string& folder);

// True when the two names lead to one existing folder, however spelt (letter
// case on Windows, links, "..").
bool SameFolder(const std::string& first, const std::string& second);

}  // namespace os
