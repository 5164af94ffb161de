// Translation of the VCL dialog settings that the toolkits spell otherwise:
// the filter "Description|pattern[;pattern]|..." and a default extension that
// may be given as "*.cvt", ".cvt" or "cvt".
#pragma once

#include <string>
#include <vector>

namespace vcl {

struct TFilterEntry {
  std::string description;            // as shown to the user
  std::vector<std::string> patterns;  // as the file system matches them
};

// Splits a VCL filter into its entries. A trailing description without a
// pattern is dropped, as the VCL dialog does.
std::vector<TFilterEntry> ParseFilter(const std::string& filter);

// One Qt name filter for an entry (a Windows "*.*" matches every file, with
// or without a dot, so it becomes "*"): "Description (p1 p2)". The dialog hides
// the parenthesised patterns, so the user sees the description unchanged.
std::string QtNameFilter(const TFilterEntry& entry);

// The filter as the Windows common dialogs take it: each description and its
// patterns ("*.a;*.b") ended by a NUL, and one more NUL after the last. Empty
// when there is no entry.
std::string NulSeparatedFilter(const std::vector<TFilterEntry>& entries);

// The extension alone, without leading "*" and ".": "*.cvt" -> "cvt".
std::string DefaultSuffix(const std::string& defaultExt);

}  // namespace vcl
