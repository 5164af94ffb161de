// The folder a file dialog starts in for the name in a field.
#pragma once

#include <string>

// The folder of `name` (made absolute from the current folder) when that
// folder exists; the empty text for an empty name or a folder that does not.
std::string FolderOfName(const std::string& name);
