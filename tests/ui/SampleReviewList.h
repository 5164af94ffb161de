// A review list as a run writes it, for the pictures of the review window:
// `rows` records, each kind of reason in turn, IDs of eight digits; and the
// review settings that name it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "ReviewForm.h"
#include "batch/RecordRun.h"
#include "review/ReviewFileWriter.h"

inline void WriteSampleReviewList(const std::string& list, std::int64_t rows) {
  const char* const codes[] = {"C50081200", "C50087201", "D50080003", "C50079993", "C50080004", "C42199811"};
  review::ReviewFileWriter writer(list, "ID", "ID2");
  writer.Begin(list.c_str());
  RecordRun run(false, &writer);
  char id[16], tumor[4];
  for (std::int64_t i = 0; i < rows; ++i) {
    RecordCodes record;
    const char* code = codes[i % 6];
    std::memcpy(record.site, code, 4);
    std::memcpy(record.histology, code + 4, 4);
    record.behavior[0] = code[8];
    std::snprintf(id, sizeof id, "%08lld", static_cast<long long>((i * 7919) % 100000000));
    std::snprintf(tumor, sizeof tumor, "%02d", static_cast<int>(i % 5 + 1));
    run.Convert(record, {id, tumor});
  }
  writer.End();
}

// The review settings of that list: its name, and its IDs in columns 1-8 and 9-10.
inline void NameSampleReviewList(TfrmReview* review, const std::string& list) {
  review->ebReviewFile->Text = list;
  review->ebIdCol->Text = "1";
  review->ebIdLength->Text = "8";
  review->ebId2Col->Text = "9";
  review->ebId2Length->Text = "2";
}
