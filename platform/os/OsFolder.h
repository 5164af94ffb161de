// The entries of a folder: the one lister of this program (the window's
// temporary review lists, a save clearing what a killed save left), through
// the Env in place (OsEnv.h).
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

}  // namespace os
