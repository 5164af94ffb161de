// The entries of a folder, as a caller that tidies its own files there needs
// them (the window's temporary review lists, say).
//
// Guarantees: names are UTF-8 on every system (on Windows read through the
// wide calls), without the folder and without "." and ".."; the order is the
// system's. A folder that cannot be read returns false with the last system
// error set.
#pragma once

#include <string>
#include <vector>

namespace os {

bool ListFolder(const std::string& folder, std::vector<std::string>& names);

}  // namespace os
