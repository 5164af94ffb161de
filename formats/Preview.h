// Preview: the first records of an input as a run with the same settings
// would read and convert them, and what they suggest is wrong before a run.
//
// The records go through the format's own reading and the run core every run
// uses (a RunKind::kPreview run, batch/ConversionRun.h): the codes shown are
// the ones a run reads, the proposals the ones a run writes. Only the first
// records are read (and no more of the input than the block that holds the
// last of them), whatever the size of the input (gzip too), and nothing is
// written or checked of the files a run would write. Each record gives one
// row of texts (valid UTF-8: bytes that are not are taken as Latin-1, as in
// the review list), in the columns of kPreviewColumns. For fixed-width records
// a row also holds, beside the codes read, a strip of the record's bytes
// around each of the four code columns, the code marked "[...]" and every
// byte one character (a blank "·", a line feed "¶", any other byte that is
// not plain ASCII "?"), so a column one off shows at a glance.
//
// Settings that cannot be read (a column outside the record, a header without
// the column named, an input that cannot be opened) are not raised: the run's
// message is the preview's problem, and the rows read before it are kept.
//
// Warnings are sentences, each about the input as the settings read it:
// - the input is recognisably another record format than the one chosen;
// - records previewed have blank ICD-O-2 histology and behavior codes and an
//   ICD-O-3 histology that a run would replace with "9999", naming what keeps
//   them (the only-if-blank option, as the front end calls it);
// - more than half the records previewed have an invalid site or histology
//   (blank ICD-O-2 histology and behavior codes count as absent, not invalid);
// - fixed-width records: a line among the first lines is not a record long;
// - fixed-width records of a NAACCR layout's length: a record's NAACCR record
//   version (columns 17-19) is not one of that layout's.
#ifndef ICD_FORMATS_PREVIEW_H
#define ICD_FORMATS_PREVIEW_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/RecordFormats.h"

enum PreviewColumn : int {
  kPreviewRecord,
  kPreviewId,
  kPreviewId2,
  kPreviewSite,
  kPreviewHistology,
  kPreviewBehavior,
  kPreviewIcdO3AsRead,
  kPreviewSiteBytes,  // the byte strips of fixed-width records, beside the codes read
  kPreviewHistologyBytes,
  kPreviewBehaviorBytes,
  kPreviewIcdO3Bytes,
  kPreviewNewHistology,
  kPreviewNewBehavior,
  kPreviewHandReview,
  kPreviewInvalidSite,
  kPreviewInvalidHistology,
  kPreviewInvalidBehavior,
  kPreviewHandling,
  kPreviewReason,
  kPreviewColumnCount
};

// The titles of the columns; the ID columns are titled as the format names
// its records (Preview::titles).
inline constexpr std::array<const char*, kPreviewColumnCount> kPreviewColumns = {
    "Record",
    "ID",
    "ID2",
    "Site",
    "ICD-O-2 Histology",
    "ICD-O-2 Behavior",
    "ICD-O-3 Histology in Record",
    "Site Bytes",
    "Histology Bytes",
    "Behavior Bytes",
    "ICD-O-3 Histology Bytes",
    "Proposed ICD-O-3 Histology",
    "Proposed ICD-O-3 Behavior",
    "Hand Review",
    "Invalid Site",
    "Invalid Histology",
    "Invalid Behavior",
    "Handling",
    "Reason",
};

// The most records a preview reads: every row is held, so the number asked
// for is refused beyond this.
inline constexpr std::int64_t kMaxPreviewRecords = 10000;
// A preview reads at most this many bytes of the input's first lines to
// compare their lengths with the record length.
inline constexpr std::int64_t kLineProbeBytes = 4 << 20;

struct PreviewRow {
  std::array<std::string, kPreviewColumnCount> cells;
};

struct Preview {
  std::array<std::string, kPreviewColumnCount> titles;
  // The columns worth showing, in order: the ID columns only when a record
  // has a value there, the byte strips only for fixed-width records.
  std::vector<int> columns;
  std::vector<PreviewRow> rows;
  std::vector<std::string> warnings;
  std::string problem;  // why the settings cannot be read as a run reads them; empty when they can
};

// The first `records` records (1 to kMaxPreviewRecords) of request.input, read
// as `format` with the request's settings. `keepOption` names the
// only-if-blank option as the front end shows it ("--only-if-blank"), for the
// warning about ICD-O-3 codes a run would replace. The observer, when given,
// may stop the reading (a reading waiting on a pipe that a person gave up
// on): the problem then says it was stopped, and the rows read are kept.
Preview PreviewRecords(const ConversionRequest& request, const RecordFormat& format, std::int64_t records,
                       const char* keepOption, RunObserver* observer = nullptr);

// The warnings of a preview of the first kWarningRecords records, for a run
// about to read the whole input; none for an input that is not a plain file
// (a pipe gives its bytes once: they are the run's).
inline constexpr std::int64_t kWarningRecords = 100;
std::vector<std::string> WarningsBeforeRun(const ConversionRequest& request, const RecordFormat& format,
                                           const char* keepOption);

#endif  // ICD_FORMATS_PREVIEW_H
