#include "formats/Preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/ICDException.h"
#include "formats/fixed-width/RunLayout.h"
#include "platform/text/FileIdentity.h"
#include "platform/text/TextReader.h"
#include "review/CsvField.h"
#include "review/ReviewReason.h"

namespace {

// Bytes shown on each side of a code in a byte strip.
constexpr std::int64_t kStripContext = 6;
// Lines whose length is compared with the record length.
constexpr std::int64_t kLinesCompared = 10;

std::string Utf8(std::string_view value) {
  std::string text;
  AppendAsUtf8(text, value);
  return text;
}

// One byte as one character: a blank, a line feed and bytes that are not
// printable ASCII are made visible.
void AppendVisibleByte(std::string& strip, char byte) {
  const unsigned char c = static_cast<unsigned char>(byte);
  if (c == ' ')
    strip += "\u00B7";
  else if (c == '\n')
    strip += "\u00B6";
  else if (c < 0x20 || c >= 0x7F)
    strip += '?';
  else
    strip += byte;
}

// The bytes around a code of `width` at `at` (0-based), the code marked; a
// code beyond the record reads as blanks, as the run reads it.
std::string ByteStrip(std::string_view record, std::int64_t at, std::int64_t width) {
  const std::int64_t size = static_cast<std::int64_t>(record.size());
  std::string strip;
  for (std::int64_t i = std::max<std::int64_t>(0, at - kStripContext); i < std::min(at, size); ++i)
    AppendVisibleByte(strip, record[i]);
  strip += '[';
  for (std::int64_t i = at; i < at + width; ++i) AppendVisibleByte(strip, i < size ? record[i] : ' ');
  strip += ']';
  for (std::int64_t i = at + width; i < std::min(size, at + width + kStripContext); ++i)
    AppendVisibleByte(strip, record[i]);
  return strip;
}

// A recoded record whose new histology is "9999" was not converted (the
// report counts it so, and its reason says so).
const char* HandlingText(RecordHandling handling, const RecordCodes& codes) {
  switch (handling) {
    case RecordHandling::kRecoded:
      return std::memcmp(codes.newHistology, "9999", 4) == 0 ? "not converted" : "recoded";
    case RecordHandling::kPassedThrough: return "passed through (only if blank)";
    case RecordHandling::kWithoutIcdO2: return "passed through (no ICD-O-2 code)";
  }
  return "";
}

// Gathers the rows of the first records.
class RowGatherer final : public RecordWatcher {
 public:
  // `layout`: where the codes of fixed-width records lie; else none.
  RowGatherer(std::vector<PreviewRow>& rows, std::int64_t most, std::optional<RunLayout> layout)
      : rows_(rows), most_(most), layout_(layout) {}

  void Watch(const WatchedRecord& record) override {
    if (static_cast<std::int64_t>(rows_.size()) >= most_) return;  // a block held more than asked for
    PreviewRow& row = rows_.emplace_back();
    auto& cell = row.cells;
    const RecordCodes& codes = *record.codes;
    // The codes as they stand in the record, as the review list names them.
    const RecordCodeTexts shown =
        record.texts != nullptr ? *record.texts
                                : RecordCodeTexts{{codes.site, 4}, {codes.histology, 4}, {codes.behavior, 1}};
    cell[kPreviewRecord] = std::to_string(record.number);
    cell[kPreviewId] = Utf8(record.identity.first);
    cell[kPreviewId2] = Utf8(record.identity.second);
    cell[kPreviewSite] = Utf8(shown.site);
    cell[kPreviewHistology] = Utf8(shown.histology);
    cell[kPreviewBehavior] = Utf8(shown.behavior);
    cell[kPreviewIcdO3AsRead] = Utf8(record.icdO3AsRead);
    cell[kPreviewHandling] = HandlingText(record.handling, codes);
    lostIcdO3_ += record.lostIcdO3;
    if (record.handling == RecordHandling::kRecoded) {
      cell[kPreviewNewHistology] = Utf8({codes.newHistology, 4});
      cell[kPreviewNewBehavior] = Utf8({codes.newBehavior, 1});
      for (int flag = 0; flag < 4; ++flag) cell[kPreviewHandReview + flag] = std::string(1, codes.flags[flag]);
      std::string reason;
      review::AppendReason(reason, codes, &shown);
      cell[kPreviewReason] = Utf8(reason);
      // Blank ICD-O-2 codes are absent, not invalid: not a sign of wrong columns.
      const bool invalid = codes.flags[1] == '1' || codes.flags[2] == '1';
      invalid_ += invalid && !HoldsNoIcdO2(shown.histology, shown.behavior);
    } else {
      cell[kPreviewNewHistology] = cell[kPreviewIcdO3AsRead];  // kept as it stands
    }
    if (layout_ && !record.bytes.empty()) {
      cell[kPreviewSiteBytes] = ByteStrip(record.bytes, layout_->site, 4);
      cell[kPreviewHistologyBytes] = ByteStrip(record.bytes, layout_->histology, 4);
      cell[kPreviewBehaviorBytes] = ByteStrip(record.bytes, layout_->behavior, 1);
      cell[kPreviewIcdO3Bytes] = ByteStrip(record.bytes, layout_->icd3Histology, 4);
      versions_.emplace_back(record.bytes.substr(std::min<std::size_t>(record.bytes.size(), 16), 3));
    }
  }

  // Columns 17-19 of each fixed-width record gathered.
  const std::vector<std::string>& Versions() const { return versions_; }
  // Records gathered with an invalid ICD-O-2 site or histology, blank codes
  // not counted.
  std::int64_t Invalid() const { return invalid_; }
  // Records gathered whose ICD-O-3 histology a run replaces because their
  // ICD-O-2 codes are blank (WatchedRecord::lostIcdO3).
  std::int64_t LostIcdO3() const { return lostIcdO3_; }

 private:
  std::vector<PreviewRow>& rows_;
  std::int64_t most_;
  std::optional<RunLayout> layout_;
  std::vector<std::string> versions_;
  std::int64_t invalid_ = 0;
  std::int64_t lostIcdO3_ = 0;
};

bool IsFixedWidth(const RecordFormat& format) { return std::strcmp(format.name, "fixed-width") == 0; }

RunLayout LayoutOf(const ConversionRequest& r) {
  return ReadRunLayout(r.inLength.c_str(), r.outLength.c_str(), r.siteCol.c_str(), r.histCol.c_str(),
                       r.behCol.c_str(), r.icd3HistCol.c_str(), r.icd3BehCol.c_str(), r.conversionCol.c_str(),
                       r.flagsCol.c_str());
}

template <class... Values>
std::string Sentence(const char* format, Values... values) {
  const int size = std::snprintf(nullptr, 0, format, values...);
  std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
  std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}

// --- Warnings

void WarnOfAnotherFormat(const ConversionRequest& r, const RecordFormat& chosen, std::vector<std::string>& warnings) {
  for (const RecordFormat& format : RecordFormats()) {
    if (&format == &chosen || !format.Recognises(r.input)) continue;
    warnings.push_back(Sentence("The Input File looks like %s, but the record format chosen is %s.", format.title,
                                chosen.title));
    return;
  }
}

void WarnOfInvalidCodes(std::int64_t invalid, std::int64_t records, std::vector<std::string>& warnings) {
  if (2 * invalid <= records) return;
  warnings.push_back(Sentence("%lld of the first %lld records have an invalid ICD-O-2 site or histology code: the "
                              "columns of the codes may be wrong.",
                              static_cast<long long>(invalid), static_cast<long long>(records)));
}

// Even one such record: a run would write over a code the record holds.
void WarnOfLostIcdO3(std::int64_t lost, std::int64_t records, const char* keepOption,
                     std::vector<std::string>& warnings) {
  if (lost == 0) return;
  warnings.push_back(Sentence("%lld of the first %lld records have blank ICD-O-2 histology and behavior codes and an "
                              "ICD-O-3 histology that a run would replace with 9999: %s keeps such records as they "
                              "are.",
                              static_cast<long long>(lost), static_cast<long long>(records), keepOption));
}

// The first of the input's first lines whose length differs from the record
// length, read as a run reads (carriage returns dropped). Lines count only
// when ended by a line feed within kLineProbeBytes: records without line
// ends are no lines.
void WarnOfLineLength(const char* input, std::int64_t recordLength, std::vector<std::string>& warnings) {
  constexpr std::size_t kBlock = 64 << 10;
  TextReader reader(kBlock);
  if (!reader.Open(input)) return;
  std::unique_ptr<char[]> block(new char[kBlock]);
  std::int64_t line = 1, length = 0, seen = 0;
  while (line <= kLinesCompared && seen < kLineProbeBytes) {
    const std::size_t got =
        reader.Read(block.get(), static_cast<std::size_t>(std::min<std::int64_t>(kBlock, kLineProbeBytes - seen)));
    if (got == 0) break;
    seen += static_cast<std::int64_t>(got);
    for (std::size_t i = 0; i < got && line <= kLinesCompared; ++i) {
      if (block[i] != '\n') {
        ++length;
        continue;
      }
      if (length != recordLength) {
        warnings.push_back(Sentence("Line %lld of the Input File is %lld characters long, but the input record "
                                    "length is %lld: records would not start where lines start.",
                                    static_cast<long long>(line), static_cast<long long>(length),
                                    static_cast<long long>(recordLength)));
        return;
      }
      ++line;
      length = 0;
    }
  }
}

// The standard NAACCR fixed-width layouts (the presets in examples/naaccr/):
// a record length and the record versions (item 50, columns 17-19) it holds.
struct NaaccrLayout {
  std::int64_t length;
  const char* versions;  // the versions divided by blanks
  const char* named;     // as a sentence names them
};

constexpr NaaccrLayout kNaaccrLayouts[] = {
    {3339, "120 121 122 130 140 150 160", "versions 12 to 16 (120 to 160)"},
    {22824, "120 121 122 130 140 150 160", "versions 12 to 16 (120 to 160)"},
    {4048, "180", "version 18 (180)"},
    {24194, "180", "version 18 (180)"},
};

bool HoldsVersion(const char* versions, const std::string& version) {
  if (version.size() != 3 || version.find(' ') != std::string::npos) return false;
  for (std::string_view rest = versions; !rest.empty();) {
    if (rest.substr(0, 3) == version) return true;
    rest.remove_prefix(std::min<std::size_t>(rest.size(), 4));
  }
  return false;
}

void WarnOfNaaccrVersion(std::int64_t length, const std::vector<std::string>& versions,
                         std::vector<std::string>& warnings) {
  for (const NaaccrLayout& layout : kNaaccrLayouts) {
    if (layout.length != length) continue;
    for (std::size_t i = 0; i < versions.size(); ++i) {
      if (HoldsVersion(layout.versions, versions[i])) continue;
      warnings.push_back(Sentence("Record %zu has the NAACCR record version \"%s\" in columns 17-19, but a record "
                                  "length of %lld is the NAACCR layout of %s: the columns of the codes would be "
                                  "wrong.",
                                  i + 1, Utf8(versions[i]).c_str(), static_cast<long long>(length), layout.named));
      return;
    }
  }
}

void ChooseColumns(Preview& preview, bool fixedWidth) {
  for (int column = 0; column < kPreviewColumnCount; ++column) {
    const bool isId = column == kPreviewId || column == kPreviewId2;
    if (isId && std::none_of(preview.rows.begin(), preview.rows.end(),
                             [column](const PreviewRow& row) { return !row.cells[column].empty(); }))
      continue;
    const bool isStrip = column >= kPreviewSiteBytes && column <= kPreviewIcdO3Bytes;
    if (isStrip && !fixedWidth) continue;
    preview.columns.push_back(column);
  }
}

}  // namespace

std::vector<std::string> WarningsBeforeRun(const ConversionRequest& request, const RecordFormat& format,
                                           const char* keepOption) {
  if (!IdentityOfPath(request.input.c_str()).regular) return {};
  return PreviewRecords(request, format, kWarningRecords, keepOption).warnings;
}

Preview PreviewRecords(const ConversionRequest& request, const RecordFormat& format, std::int64_t records,
                       const char* keepOption, RunObserver* observer) {
  Preview preview;
  std::copy(kPreviewColumns.begin(), kPreviewColumns.end(), preview.titles.begin());
  const bool fixedWidth = IsFixedWidth(format);
  const std::int64_t most = std::clamp<std::int64_t>(records, 1, kMaxPreviewRecords);
  const std::optional<RunLayout> layout = fixedWidth ? std::optional(LayoutOf(request)) : std::nullopt;
  RowGatherer gatherer(preview.rows, most, layout);
  ConversionRequest asked = request;
  asked.review.clear();
  const RunPurpose purpose{RunKind::kPreview, most, &gatherer};
  try {
    const RecordIdTitles ids = format.idTitles(asked);
    preview.titles[kPreviewId] = ids.first;
    preview.titles[kPreviewId2] = ids.second;
    format.run(asked, purpose, observer);
  } catch (ICDException& error) {
    preview.problem = error.GetMessage();
  }
  // A pipe gives its bytes once: only a plain file is looked at again.
  const bool plainFile = IdentityOfPath(request.input.c_str()).regular;
  if (plainFile) WarnOfAnotherFormat(request, format, preview.warnings);
  const auto previewed = static_cast<std::int64_t>(preview.rows.size());
  WarnOfLostIcdO3(gatherer.LostIcdO3(), previewed, keepOption, preview.warnings);
  WarnOfInvalidCodes(gatherer.Invalid(), previewed, preview.warnings);
  if (layout && preview.problem.empty()) {
    if (plainFile) WarnOfLineLength(request.input.c_str(), layout->inLength, preview.warnings);
    WarnOfNaaccrVersion(layout->inLength, gatherer.Versions(), preview.warnings);
  }
  ChooseColumns(preview, fixedWidth);
  return preview;
}
