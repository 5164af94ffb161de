// How the review and preview tables title their columns: on two lines, and
// with the full title as the column's hint where the title shown is shorter.
#pragma once

#include <algorithm>
#include <string>

// A title on two lines, broken at its last blank ("Patient ID" over "Number").
inline std::string OnTwoLines(std::string title) {
  const std::size_t blank = title.rfind(' ');
  if (blank != std::string::npos) title[blank] = '\n';
  return title;
}

// The hint of a column titled `shown`: its full title, unless that is what
// the title already shows.
inline std::string HintFor(std::string shown, const std::string& full) {
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  return shown == full ? std::string() : full;
}
