// A whole Wrapper run on arbitrary input bytes, with lengths and columns drawn
// from the fuzz data: mostly a layout that fits, now and then a column or a
// length out of range, a huge number, a negative one or text that is no number.
//
// Every run is checked against a small model of the run written here from the
// rules of the file formats (text-mode reading, fixed-length records with an
// optional line end, fields laid over the record, CR LF on writing):
// - a layout that does not fit is refused with ICDException before the output
//   and the report are touched (both keep their old content);
// - a layout that fits completes with exactly the model's output and report,
//   in which records read equals records written;
// - the one error after output was written is the engine's, for a record that
//   is converted while its ICD-O-3 histology field holds a NUL: the records
//   before it are in the output and the report is empty;
// - a run its observer stops (drawn from the data) ends after a multiple of
//   1024 records with exactly those records in the output and an empty report;
//   the observer is asked after every 1024 records and once more after the
//   last, so a stop at that last question leaves every record and an empty
//   report.
// The reader's and writer's blocks are drawn small, so that whole runs cross
// their edges everywhere. A record length near the limit is drawn only with
// an input of a few records, so the model's output stays small.
// The input file is never changed.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "engine/ICDException.h"
#include "batch/RunBlockSizes.h"
#include "formats/fixed-width/Wrapper.h"
#include "engine/TConvert.h"
#include "platform/InputLimits.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "WrapperFuzz: %s\n", what);
  std::abort();
}

constexpr std::int64_t kMaxRecordLength = limits::kLongestFixedWidthRecord;
const char* const kOldOutput = "old output";
const char* const kOldReport = "old report";

// Numbers the way the run reads them, held within +/- 2^62.
std::int64_t Lenient(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  std::int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    value = value >= (1LL << 62) / 10 ? 1LL << 62 : std::min<std::int64_t>(value * 10 + (*text - '0'), 1LL << 62);
  return negative ? -value : value;
}

// The eleven texts of a run, in Wrapper's order.
enum Field { kIn, kOut, kSite, kHist, kBeh, kHist3, kBeh3, kMark, kFlags, kFieldCount };

struct Params {
  std::array<std::string, kFieldCount> text;
  bool onlyIfBlank = false;
};

// A number text as a person might type it: plain, padded, signed or trailed.
std::string Spell(FuzzedDataProvider& input, std::int64_t value) {
  switch (input.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return " " + std::to_string(value);
    case 1: return std::to_string(value) + "x";
    case 2: return value >= 0 ? "+" + std::to_string(value) : std::to_string(value);
    default: return std::to_string(value);
  }
}

// Now and then a text that is out of every range or no number at all.
bool Oddity(FuzzedDataProvider& input, std::string& text) {
  static const char* const kOdd[] = {"0", "-1", "", "abc", "2000000000", "-2147483648", "2147483648",
                                     "99999999999999999999", "1000000", "1000001", "\t7", "-0"};
  if (input.ConsumeIntegralInRange<int>(0, 15) != 0) return false;
  text = input.ConsumeBool() ? std::string(kOdd[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kOdd) - 1)])
                             : input.ConsumeRandomLengthString(12);
  return true;
}

Params DrawParams(FuzzedDataProvider& input) {
  Params p;
  const std::int64_t in = input.ConsumeIntegralInRange<std::int64_t>(1, 40);
  const std::int64_t out = in + input.ConsumeIntegralInRange<std::int64_t>(0, 12);
  const std::int64_t ranges[kFieldCount][2] = {
      {in, in}, {out, out}, {1, std::max<std::int64_t>(1, in - 3)}, {1, std::max<std::int64_t>(1, in - 3)},
      {1, in}, {1, std::max<std::int64_t>(1, out - 3)}, {1, out}, {0, out}, {0, std::max<std::int64_t>(0, out - 3)}};
  for (int f = 0; f < kFieldCount; ++f) {
    if (Oddity(input, p.text[f])) continue;
    p.text[f] = Spell(input, input.ConsumeIntegralInRange<std::int64_t>(ranges[f][0], ranges[f][1]));
  }
  p.onlyIfBlank = input.ConsumeBool();
  return p;
}

// The layout read from the texts; `fits` when a run with it must complete.
struct Layout {
  std::int64_t value[kFieldCount];
  bool fits = false;
  bool Enabled(Field f) const { return value[f] >= 0; }
};

Layout ReadLayout(const Params& p) {
  Layout l;
  for (int f = 0; f < kFieldCount; ++f) l.value[f] = Lenient(p.text[f].c_str()) - (f >= kSite ? 1 : 0);
  const std::int64_t in = l.value[kIn], out = l.value[kOut];
  auto inside = [](std::int64_t at, std::int64_t width, std::int64_t length) { return at >= 0 && at + width <= length; };
  l.fits = in >= 1 && out >= 1 && in <= kMaxRecordLength && out <= kMaxRecordLength && in <= out &&
           inside(l.value[kSite], 4, in) && inside(l.value[kHist], 4, in) && inside(l.value[kBeh], 1, in) &&
           inside(l.value[kHist3], 4, out) && inside(l.value[kBeh3], 1, out) &&
           (!l.Enabled(kMark) || inside(l.value[kMark], 1, out)) &&
           (!l.Enabled(kFlags) || inside(l.value[kFlags], 4, out));
  return l;
}

// What a run must produce; `engineError` when it must stop at a record.
struct Expected {
  std::string output;
  std::string report;
  bool engineError = false;
  std::vector<std::size_t> recordEnds;  // where each record written ends in output
};

// Appends bytes as a file written in text mode stores them (LF as CR LF).
void AppendWritten(std::string& file, const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n') file += '\r';
    file += bytes[i];
  }
}

std::string Report(const std::array<std::int64_t, 8>& counts) {
  static const char* const kLabels[8] = {
      "Records read from input file:", "Records written to converted file:", "Records not converted:",
      "Hand review = 1:", "Hand review = 2:", "ICD-O-2 Site code Out of Range:", "Invalid ICD-O-2 Histology codes:",
      "Invalid ICD-O-2 Behavior codes:"};
  std::string report = "             Conversion Program Results\r\n";
  for (int i = 0; i < 8; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "%-39s%10lld\r\n", kLabels[i], static_cast<long long>(counts[i]));
    report += line;
    if (i == 2) report += "\r\n";
  }
  return report;
}

bool IsBlank(const char* field) { return Lenient(field) == 0 && field[0] != '0'; }

// Lays the converted codes over one record; false when the engine refuses it.
bool ConvertRecord(const Layout& l, std::string& record, std::array<std::int64_t, 8>& counts) {
  auto copy = [&](Field f, std::size_t width) {
    std::string field = record.substr(static_cast<std::size_t>(l.value[f]), width);
    return std::string(field.c_str());  // the run handles fields as C strings
  };
  const std::string site = copy(kSite, 4), histology = copy(kHist, 4), behavior = copy(kBeh, 1);
  char hist3[5] = {}, beh3[2] = "9", flags[5] = "0000";
  std::memcpy(hist3, record.data() + l.value[kHist3], 4);
  try {
    TConvert::Convert(site.c_str(), histology.c_str(), behavior.c_str(), hist3, beh3, flags);
  } catch (const ICDException&) {
    return false;
  }
  record.replace(static_cast<std::size_t>(l.value[kHist3]), 4, hist3, 4);
  record[static_cast<std::size_t>(l.value[kBeh3])] = beh3[0];
  if (l.Enabled(kFlags)) record.replace(static_cast<std::size_t>(l.value[kFlags]), 4, flags, 4);
  if (l.Enabled(kMark)) record[static_cast<std::size_t>(l.value[kMark])] = '1';
  counts[2] += std::strcmp(hist3, "9999") == 0;
  counts[3] += flags[0] == '1';
  counts[4] += flags[0] == '2';
  for (int i = 1; i < 4; ++i) counts[4 + i] += flags[i] == '1';
  return true;
}

Expected Model(const Layout& l, const Params& p, const std::string& inputBytes) {
  Expected e;
  const std::string text = fuzzfiles::TextModeContent(inputBytes);
  const auto in = static_cast<std::size_t>(l.value[kIn]), out = static_cast<std::size_t>(l.value[kOut]);
  std::array<std::int64_t, 8> counts{};
  std::string record;
  e.output.reserve(text.size() / in * (out + 2));
  for (std::size_t at = 0; at + in <= text.size();) {
    record.assign(text, at, in);
    record.append(out - in, ' ');
    at += in;
    const bool lineEnd = at < text.size() && text[at] == '\n';
    at += lineEnd;
    ++counts[0];
    char field[5] = {};
    std::memcpy(field, record.data() + l.value[kHist3], 4);
    if (!p.onlyIfBlank || IsBlank(field)) {
      if (!ConvertRecord(l, record, counts)) {
        e.engineError = true;
        return e;
      }
    } else {
      counts[2] += std::strcmp(field, "9999") == 0 && std::strlen(field) == 4;
    }
    AppendWritten(e.output, record.data(), record.size());
    if (lineEnd) e.output += "\r\n";
    e.recordEnds.push_back(e.output.size());
    ++counts[1];
  }
  e.report = Report(counts);
  return e;
}

// Stops the run when it is asked for the n-th time (never for n = 0).
class StoppingObserver : public RunObserver {
 public:
  explicit StoppingObserver(int stopAt) : stopAt_(stopAt) {}
  void Progress(std::uint64_t, std::uint64_t) override {}
  void Finished(const RunCounts&) override {}
  bool StopRequested() override { return ++asked_ == stopAt_; }

 private:
  int stopAt_;
  int asked_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const Params p = DrawParams(input);
  const RunBlockSizes blocks{input.ConsumeIntegralInRange<std::size_t>(0, 48),
                             input.ConsumeIntegralInRange<std::size_t>(0, 160)};
  const int stopAt = input.ConsumeIntegralInRange<int>(-6, 3);  // mostly never
  std::string inputBytes = input.ConsumeRemainingBytesAsString();
  const Layout layout = ReadLayout(p);
  if (layout.fits && layout.value[kOut] > 4096)  // a few records only: the model's output stays small
    inputBytes.resize(std::min<std::size_t>(inputBytes.size(), 3 * static_cast<std::size_t>(layout.value[kIn] + 2)));

  const std::string inPath = fuzzfiles::Path("in.txt"), outPath = fuzzfiles::Path("out.txt"),
                    reportPath = fuzzfiles::Path("report.txt");
  fuzzfiles::Put(inPath, inputBytes);
  fuzzfiles::Put(outPath, kOldOutput);
  fuzzfiles::Put(reportPath, kOldReport);

  const auto& t = p.text;
  StoppingObserver observer(std::max(stopAt, 0));
  bool raised = false, stopped = false;
  std::int64_t stoppedAfter = 0;
  std::string message;
  SetRunBlockSizes(blocks);
  try {
    Wrapper(inPath.c_str(), outPath.c_str(), reportPath.c_str(), t[kIn].c_str(), t[kOut].c_str(), t[kSite].c_str(),
            t[kHist].c_str(), t[kBeh].c_str(), t[kHist3].c_str(), t[kBeh3].c_str(), p.onlyIfBlank, t[kMark].c_str(),
            t[kFlags].c_str(), &observer);
  } catch (const RunStopped& stop) {
    stopped = true;
    stoppedAfter = stop.RecordsHandled();
  } catch (const ICDException& error) {
    raised = true;
    message = error.GetMessage();
    if (std::strstr(error.GetCallPath(), "Wrapper() of Cwrapper") == nullptr) Fail("call path without Wrapper()");
  }
  SetRunBlockSizes({});
  if (fuzzfiles::Get(inPath) != inputBytes) Fail("the input file changed");
  const std::string output = fuzzfiles::Get(outPath), report = fuzzfiles::Get(reportPath);

  if (!layout.fits) {
    if (!raised) Fail("a layout that does not fit was run");
    if (output != kOldOutput || report != kOldReport) Fail("a refused run touched the output or the report");
    return 0;
  }
  const Expected expected = Model(layout, p, inputBytes);
  const std::size_t stopRecord = stopAt > 0 ? static_cast<std::size_t>(stopAt) * 1024 : 0;
  if (stopRecord > 0 && expected.recordEnds.size() >= stopRecord) {  // stopped before any engine error
    if (!stopped || stoppedAfter != static_cast<std::int64_t>(stopRecord)) Fail("the run was not stopped");
    if (output != expected.output.substr(0, expected.recordEnds[stopRecord - 1]) || !report.empty())
      Fail("wrong files after a stop");
    return 0;
  }
  const std::size_t lastQuestion = expected.recordEnds.size() / 1024 + 1;
  if (stopAt > 0 && static_cast<std::size_t>(stopAt) == lastQuestion && !expected.engineError) {
    if (!stopped || stoppedAfter != static_cast<std::int64_t>(expected.recordEnds.size()))
      Fail("the run was not stopped at its last question");
    if (output != expected.output || !report.empty()) Fail("wrong files after a stop at the last question");
    return 0;
  }
  if (stopped) Fail("a run stopped that was not asked to");
  if (expected.engineError) {
    if (!raised || message != "ICD-O-3 Histology string is not length 4") Fail("the engine error was not raised");
    if (output != expected.output || !report.empty()) Fail("wrong files after engine error");
    return 0;
  }
  if (raised) {
    std::fprintf(stderr, "WrapperFuzz: %s\n", message.c_str());
    Fail("a layout that fits was refused");
  }
  if (output != expected.output) Fail("the output differs from the model");
  if (report != expected.report) Fail("the report differs from the model");
  return 0;
}
