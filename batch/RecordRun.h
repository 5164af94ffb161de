// RecordRun: the core that every record format shares. A format reads one
// record's codes into RecordCodes and calls Convert; RecordRun decides whether
// the record is recoded (the only-if-blank rule), asks the engine through the
// memory of answers, counts the record for the report, and hands a recoded
// record whose flags are not "0000" to the review list, when there is one.
// The format then places the answer in its own way and counts what it wrote
// (RunCounts::written).
//
// A watcher (a preview) may see every record as well, listed or not: it is
// told each record's codes as read, the record's own ICD-O-3 histology, the
// answer and how the record was handled. Without one a record costs one
// pointer test more.
//
// It raises what the engine raises (ICDException, for output buffers that do
// not hold texts of the required lengths) and adds no call-path entry of its
// own: the run that calls it adds its own.
#ifndef ICD_BATCH_RECORDRUN_H
#define ICD_BATCH_RECORDRUN_H

#include <cstdint>
#include <cstring>
#include <string_view>

#include "batch/ConversionCache.h"
#include "batch/RunReport.h"

// The working texts of one record: NUL-terminated, in fixed buffers one byte
// longer than the text. A format fills site, histology, behavior and
// newHistology (the record's ICD-O-3 histology as it stands, which the
// only-if-blank rule reads) before Convert.
struct RecordCodes {
  char site[5] = "0000";
  char histology[5] = "0000";
  char behavior[2] = "0";
  char newHistology[5] = "9999";
  char newBehavior[2] = "9";
  char flags[5] = "0000";
};

// How a record is named to a person: up to two texts as they stand in the
// record (a patient number and a tumor number, say); empty when not known.
struct RecordIdentity {
  std::string_view first;
  std::string_view second;
};

// A record's ICD-O-2 codes as they stand in it, for a format whose values
// are not the engine's fixed texts of 4, 4 and 1 characters (a column of
// delimited text, an XML item): what a person is shown, blanks and all.
struct RecordCodeTexts {
  std::string_view site, histology, behavior;
  // The behavior, and the one the histology carries ("8140/3"), are both
  // given and differ.
  bool behaviorsDiffer = false;
};

// One record for a person to review: its 1-based number in the input, its
// identity, and its codes (inputs and the engine's answer, flags not "0000"),
// with the texts of its ICD-O-2 codes as they stand when the format gives
// them (null: they are the codes' own texts).
struct ReviewRecord {
  std::int64_t number = 0;
  RecordIdentity identity;
  const RecordCodes* codes = nullptr;
  const RecordCodeTexts* texts = nullptr;
};

// Receives the records that need review, in input order, while a run streams.
class ReviewSink {
 public:
  virtual ~ReviewSink() = default;
  // Called once by the run, after its files have passed their checks and
  // before the first Add, with the file to write the list to: `descriptor`,
  // a new, empty file open for writing that the run owns and puts in place
  // only when it succeeds; or, when that is -1, `path` to open (the list's
  // own file when that is a pipe or a device; null when the run writes no
  // file).
  virtual void Begin(const char* /*path*/, int /*descriptor*/) {}
  virtual void Add(const ReviewRecord& record) = 0;
  // Called once after the last record: writes what is left and closes;
  // raises ICDException when the list could not be written whole.
  virtual void End() {}
};

// How a record went through the core.
enum class RecordHandling {
  kRecoded,        // the engine's answer replaced its ICD-O-3 codes
  kPassedThrough,  // the only-if-blank rule kept its ICD-O-3 histology
  kWithoutIcdO2,   // no ICD-O-2 code at all: left as it was
};

// One record as the core saw it, for a watcher. `codes` holds the texts as
// read and, for a recoded record, the engine's answer; `icdO3AsRead` is the
// ICD-O-3 histology the record held before (4 characters). `bytes` is the
// whole record as read when the format holds it as one piece (fixed-width
// records), else empty. `texts` are the ICD-O-2 codes as they stand in the
// record, when the format gives them (as to the review list). `lostIcdO3` is
// true for a record that the run counts in RunCounts::icdO3LostToBlankIcdO2
// (its ICD-O-3 histology replaced by "9999" because its ICD-O-2 codes are
// blank). Valid during the call only.
struct WatchedRecord {
  std::int64_t number = 0;
  RecordIdentity identity;
  const RecordCodes* codes = nullptr;
  std::string_view icdO3AsRead;
  std::string_view bytes;
  RecordHandling handling = RecordHandling::kRecoded;
  const RecordCodeTexts* texts = nullptr;
  bool lostIcdO3 = false;
};

// Sees every record a run reads, in input order, on the run's thread.
class RecordWatcher {
 public:
  virtual ~RecordWatcher() = default;
  virtual void Watch(const WatchedRecord& record) = 0;
};

// The ICD-O-3 histology field is blank when it reads as the number 0 and does
// not start with the digit "0" (so "    ", "abcd" and " 0  " are blank, "0000" is not).
bool IsBlankField(const char* field);

// True when a value as it stands holds no code: it is empty or blank
// (spaces, tabs, line ends), or one of the markers that databases,
// spreadsheets and statistics programs write for a missing value, blanks
// around it ignored: NA, NULL, \N, ., NaN, null.
bool HoldsNoCode(std::string_view value);

// True when a record holds no ICD-O-2 code: its ICD-O-2 histology and
// behavior texts (as they stand; an absent one is empty) both hold no code.
// Such a record is not an ICD-O-2 record (RecordRun::PassWithoutIcdO2).
bool HoldsNoIcdO2(std::string_view histology, std::string_view behavior);

class RecordRun {
 public:
  explicit RecordRun(bool onlyIfBlank, ReviewSink* review = nullptr) : onlyIfBlank_(onlyIfBlank), review_(review) {}

  // Counts the record as read and, unless the only-if-blank rule passes it
  // through, recodes it: newHistology, newBehavior and flags then hold the
  // engine's answer. Returns true when the record was recoded; a record passed
  // through keeps its texts and adds nothing to the flag counts. `texts`, when
  // given, go to the review list with the record; `bytes` is the record as
  // read, for a watcher (fixed-width records).
  //
  // A record recoded although its ICD-O-2 histology and behavior are blank,
  // whose ICD-O-3 histology had a value that the engine's "9999" replaced, is
  // counted (RunCounts::icdO3LostToBlankIcdO2): a format that writes such
  // records as specified warns about them.
  bool Convert(RecordCodes& codes, const RecordIdentity& identity = {}, const RecordCodeTexts* texts = nullptr,
               std::string_view bytes = {}) {
    if (watcher_ != nullptr) [[unlikely]]
      return ConvertWatched(codes, identity, texts, bytes);
    return Recode(codes, identity, texts);
  }

  // A record with no ICD-O-2 code at all (its histology and behavior both
  // absent or blank) is not an ICD-O-2 record: it is counted as read and left
  // as it was, as the only-if-blank rule leaves a record (its ICD-O-3
  // histology counts as it stands), neither recoded nor listed.
  void PassWithoutIcdO2(const RecordCodes& codes, const RecordIdentity& identity = {}) {
    ++counts_.read;
    ++counts_.withoutIcdO2;
    counts_.AddRecord(codes.newHistology, nullptr);
    if (watcher_ != nullptr)
      watcher_->Watch({counts_.read, identity, &codes, std::string_view(codes.newHistology, 4), {},
                       RecordHandling::kWithoutIcdO2});
  }

  // Shows every record to `watcher` from now on (null: to none).
  void SetWatcher(RecordWatcher* watcher) { watcher_ = watcher; }

  // True while records are named to a reader (a review list, a watcher): a
  // format that must work to name a record (RecordIdentity) can skip that
  // work otherwise.
  bool NamesRecords() const { return review_ != nullptr || watcher_ != nullptr; }

  // Hands no more records to the review list (a list that could not be written).
  void StopListing() { review_ = nullptr; }

  RunCounts& Counts() { return counts_; }
  const RunCounts& Counts() const { return counts_; }

 private:
  // Always inlined into Convert, so a format's record loop holds it whole.
#if defined(__GNUC__)
  __attribute__((always_inline))
#endif
  bool Recode(RecordCodes& codes, const RecordIdentity& identity, const RecordCodeTexts* texts) {
    ++counts_.read;
    const bool recode = !onlyIfBlank_ || IsBlankField(codes.newHistology);
    if (recode) {
      if (codes.behavior[0] == ' ' && std::memcmp(codes.histology, "    ", 4) == 0)
        ConvertBlankIcdO2(codes);
      else
        engine_.Convert(codes.site, codes.histology, codes.behavior, codes.newHistology, codes.newBehavior,
                        codes.flags);
      if (review_ != nullptr && !IsAllZero(codes.flags)) review_->Add({counts_.read, identity, &codes, texts});
    }
    counts_.AddRecord(codes.newHistology, recode ? codes.flags : nullptr);
    return recode;
  }

  bool ConvertWatched(RecordCodes& codes, const RecordIdentity& identity, const RecordCodeTexts* texts,
                      std::string_view bytes) {
    char asRead[4];
    std::memcpy(asRead, codes.newHistology, 4);
    const std::int64_t lostBefore = counts_.icdO3LostToBlankIcdO2;
    const bool recoded = Recode(codes, identity, texts);
    watcher_->Watch({counts_.read, identity, &codes, std::string_view(asRead, 4), bytes,
                     recoded ? RecordHandling::kRecoded : RecordHandling::kPassedThrough, texts,
                     counts_.icdO3LostToBlankIcdO2 != lostBefore});
    return recoded;
  }

  // The engine's answer for a record whose ICD-O-2 histology and behavior
  // are blank, counting an ICD-O-3 histology that the answer replaces. Kept
  // out of line: such records are rare, and the common path stays small
  // enough to be inlined into a format's record loop.
  void ConvertBlankIcdO2(RecordCodes& codes);

  static bool IsAllZero(const char* flags) {
    return flags[0] == '0' && flags[1] == '0' && flags[2] == '0' && flags[3] == '0';
  }

  bool onlyIfBlank_;
  ReviewSink* review_;
  RecordWatcher* watcher_ = nullptr;
  ConversionCache engine_;
  RunCounts counts_;
};

#endif  // ICD_BATCH_RECORDRUN_H
