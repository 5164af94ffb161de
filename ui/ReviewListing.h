// What a run from the window lists for review, and where: planned on the
// window's thread from the review settings, used on the run's thread, and
// reported back when the run has completed (ReviewRun.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "review/FixedWidthReview.h"

struct ReviewListing {
  review::FixedWidthReview request;  // file empty: a temporary list
  std::string input, output, report;  // the run's files, which a named list must not be
  std::string temporaryList;          // the temporary list's name; empty: no list
};

struct ListedReview {
  std::string file;         // where the list is; empty: none was made
  std::int64_t listed = 0;  // records listed in it
  std::int64_t needed = 0;  // records that needed review (more than listed when a temporary list was full)
};

// Removes the temporary lists that windows which are no longer running left
// in the temporary folder (a window that was killed).
void RemoveStaleTemporaryLists();
