// A preview of the first records: the rows are what a run reads and would
// write, fixed-width rows carry their bytes with the codes marked, settings
// that cannot be read come back as a text, the warnings say what looks wrong,
// and only the first records are read, whatever follows them.
#include "formats/Preview.h"

#include <algorithm>
#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "GzipBytes.h"
#include "engine/ICDException.h"

#ifndef _WIN32
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#endif

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kExamples = ICD_EXAMPLES;
// The only-if-blank option as the warnings name it.
constexpr const char* kKeep = "--only-if-blank";

// The bundled example's settings: 60-character records, the ID in columns 1-10.
ConversionRequest SampleRequest() {
  ConversionRequest r;
  r.input = kExamples + "/sample.txt";
  r.inLength = r.outLength = "60";
  r.siteCol = "11", r.histCol = "21", r.behCol = "25", r.icd3HistCol = "31", r.icd3BehCol = "35";
  r.flagsCol = "41", r.conversionCol = "46";
  r.idCol = "1", r.idLength = "10";
  return r;
}

const RecordFormat& Format(const char* name) { return *FindRecordFormat(name); }

std::vector<std::string> Titles(const Preview& preview) {
  std::vector<std::string> titles;
  for (int column : preview.columns) titles.push_back(preview.titles[column]);
  return titles;
}

TEST(Preview, FixedWidthRowsHoldTheCodesTheProposalAndTheMarkedBytes) {
  const Preview preview = PreviewRecords(SampleRequest(), Format("fixed-width"), 20, kKeep);
  EXPECT_EQ(preview.problem, "");
  EXPECT_THAT(preview.warnings, IsEmpty());
  ASSERT_EQ(preview.rows.size(), 20u);
  // ID2 is not set; the byte strips are there for fixed-width records.
  EXPECT_THAT(Titles(preview),
              ElementsAre("Record", "ID", "Site", "ICD-O-2 Histology", "ICD-O-2 Behavior", "ICD-O-3 Histology in Record",
                          "Site Bytes", "Histology Bytes", "Behavior Bytes", "ICD-O-3 Histology Bytes",
                          "Proposed ICD-O-3 Histology", "Proposed ICD-O-3 Behavior", "Hand Review", "Invalid Site",
                          "Invalid Histology", "Invalid Behavior", "Handling", "Reason"));
  const auto& first = preview.rows[0].cells;
  EXPECT_EQ(std::vector<std::string>(first.begin(), first.end()),
            (std::vector<std::string>{"1", "0000000001", "", "C500", "8500", "3", "    ", "000001[C500]······",
                                      "······[8500]3·····", "··8500[3]······", "3·····[····]······", "8500", "3", "0",
                                      "0", "0", "0", "recoded", ""}));
  // Record 14 of the example needs hand review 1 (as its review list says).
  const auto& fourteenth = preview.rows[13].cells;
  EXPECT_EQ(fourteenth[kPreviewRecord], "14");
  EXPECT_EQ(fourteenth[kPreviewHandReview], "1");
  EXPECT_EQ(fourteenth[kPreviewReason], "hand review 1: confirm the proposed ICD-O-3 code");
  // Record 27's site is invalid: recoded to 9999, which is no conversion.
  const Preview more = PreviewRecords(SampleRequest(), Format("fixed-width"), 27, kKeep);
  ASSERT_EQ(more.rows.size(), 27u);
  const auto& invalid = more.rows[26].cells;
  EXPECT_EQ(invalid[kPreviewReason], "site D500 is not an ICD-O-2 site code; not converted");
  EXPECT_EQ(invalid[kPreviewHandling], "not converted");
}

// A site column one off shows in the strip, and every record's site is
// invalid: the warning says the columns may be wrong.
TEST(Preview, AColumnOneOffShowsInTheBytesAndWarns) {
  ConversionRequest r = SampleRequest();
  r.siteCol = "12";
  const Preview preview = PreviewRecords(r, Format("fixed-width"), 100, kKeep);
  ASSERT_EQ(preview.rows.size(), 36u);
  EXPECT_EQ(preview.rows[0].cells[kPreviewSiteBytes], "00001C[500·]·····8");
  EXPECT_EQ(preview.rows[0].cells[kPreviewInvalidSite], "1");
  EXPECT_THAT(preview.warnings, ElementsAre("36 of the first 36 records have an invalid ICD-O-2 site or histology "
                                            "code: the columns of the codes may be wrong."));
}

// Only-if-blank keeps a record whose ICD-O-3 histology holds a value: the
// proposal is that value, with no flags; a blank one is recoded.
TEST(Preview, RecordsPassedThroughKeepTheirIcdO3Histology) {
  TempFolder folder;
  PutFile(folder / "in.txt", "C50081200 8000 \nC50081200      \n");
  ConversionRequest r;
  r.input = folder / "in.txt";
  r.inLength = r.outLength = "15";
  r.siteCol = "1", r.histCol = "5", r.behCol = "9", r.icd3HistCol = "11", r.icd3BehCol = "15";
  r.onlyIfBlank = true;
  const Preview preview = PreviewRecords(r, Format("fixed-width"), 10, kKeep);
  ASSERT_EQ(preview.rows.size(), 2u);
  const auto& kept = preview.rows[0].cells;
  EXPECT_EQ(kept[kPreviewHandling], "passed through (only if blank)");
  EXPECT_EQ(kept[kPreviewIcdO3AsRead], "8000");
  EXPECT_EQ(kept[kPreviewNewHistology], "8000");
  EXPECT_EQ(kept[kPreviewNewBehavior] + kept[kPreviewHandReview] + kept[kPreviewReason], "");
  const auto& recoded = preview.rows[1].cells;
  EXPECT_EQ(recoded[kPreviewHandling], "recoded");
  EXPECT_EQ(recoded[kPreviewNewHistology] + recoded[kPreviewNewBehavior], "81201");
}

// Delimited text and NAACCR XML: rows by name, their ID columns titled as the
// format names its records, no byte strips.
TEST(Preview, OtherFormatsShowTheirRecordsByTheirOwnIds) {
  TempFolder folder;
  PutFile(folder / "in.csv", "patientIdNumber,primarySite,histologyIcdO2,behaviorIcdO2\n00012,C50.0,8120/0,\n");
  PutFile(folder / "in.xml.gz",
          Gzip("<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"><Patient>"
               "<Item naaccrId=\"patientIdNumber\">00034</Item><Tumor><Item naaccrId=\"tumorRecordNumber\">02</Item>"
               "<Item naaccrId=\"primarySite\">C500</Item><Item naaccrId=\"histologyIcdO2\">8120</Item>"
               "<Item naaccrId=\"behaviorIcdO2\">0</Item></Tumor></Patient></NaaccrData>"));
  const struct {
    const char* format;
    const char* input;
    std::vector<std::string> ids;
  } cases[] = {
      {"csv", "in.csv", {"patientIdNumber", "00012"}},
      {"naaccr-xml", "in.xml.gz", {"patientIdNumber", "00034", "tumorRecordNumber", "02"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    ConversionRequest r;
    r.input = folder / c.input;
    const Preview preview = PreviewRecords(r, Format(c.format), 10, kKeep);
    EXPECT_EQ(preview.problem, "");
    ASSERT_EQ(preview.rows.size(), 1u);
    std::vector<std::string> ids;
    for (int column : preview.columns)
      if (column == kPreviewId || column == kPreviewId2)
        ids.insert(ids.end(), {preview.titles[column], preview.rows[0].cells[column]});
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(preview.rows[0].cells[kPreviewReason], "hand review 1: confirm the proposed ICD-O-3 code");
    EXPECT_EQ(std::count(preview.columns.begin(), preview.columns.end(), kPreviewSiteBytes), 0);  // no byte strips
  }
}

// Delimited text: the codes shown, and the reason, are the values as they
// stand in the row, as the review list names them.
TEST(Preview, DelimitedTextShowsTheCodesAsTheyStand) {
  TempFolder folder;
  PutFile(folder / "in.csv", "primarySite,histologyIcdO2,behaviorIcdO2\nX99.9,8140/3,\n");
  ConversionRequest r;
  r.input = folder / "in.csv";
  const Preview preview = PreviewRecords(r, Format("csv"), 10, kKeep);
  ASSERT_EQ(preview.rows.size(), 1u);
  const auto& row = preview.rows[0].cells;
  EXPECT_EQ(row[kPreviewSite], "X99.9");
  EXPECT_EQ(row[kPreviewHistology], "8140/3");
  EXPECT_EQ(row[kPreviewReason], "site X99.9 is not an ICD-O-2 site code; not converted");
  EXPECT_EQ(row[kPreviewHandling], "not converted");
}

// What keeps a run from reading the input is the preview's problem, in the
// run's own words, with no error raised; the records read before it stay.
TEST(Preview, SettingsThatCannotBeReadAreAProblemNotAnError) {
  TempFolder folder;
  PutFile(folder / "in.csv", "site,histology\nC500,8120\n");
  // (not "nul.txt": Windows reads that name as its null device)
  PutFile(folder / "zero-byte.txt", std::string("C50081200 \nC50081200 \nC50081200") + '\0' + "\n");
  const struct {
    const char* what;
    const char* format;
    std::function<void(ConversionRequest&)> set;
    std::size_t rowsKept;
  } cases[] = {
      {"a column outside the record", "fixed-width", [](ConversionRequest& r) { r.siteCol = "58"; }, 0},
      {"no such header name", "csv", [&](ConversionRequest& r) { r.input = folder / "in.csv"; }, 0},
      {"an input that cannot be opened", "fixed-width",
       [&](ConversionRequest& r) { r.input = folder / "missing.txt"; }, 0},
      {"an engine error on the third record", "fixed-width",
       [&](ConversionRequest& r) {
         r.input = folder / "zero-byte.txt";
         r.inLength = r.outLength = "10";
         r.siteCol = "1", r.histCol = "5", r.behCol = "9", r.icd3HistCol = "7", r.icd3BehCol = "10";
         r.flagsCol = r.conversionCol = "0";
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConversionRequest r = SampleRequest();
    c.set(r);
    r.output = folder / "out", r.report = folder / "report";
    std::string refused;
    try {
      Format(c.format).run(r, {}, nullptr);
    } catch (ICDException& error) {
      refused = error.GetMessage();
    }
    ASSERT_NE(refused, "");
    const Preview preview = PreviewRecords(r, Format(c.format), 10, kKeep);
    EXPECT_EQ(preview.problem, refused);
    EXPECT_EQ(preview.rows.size(), c.rowsKept);
  }
}

// One NAACCR v18 incidence record (4048 characters) of the given record
// version, coded in ICD-O-2, or (modern) in ICD-O-3 only.
std::string NaaccrV18Record(const std::string& version, bool modern = false) {
  std::string record(4048, ' ');
  record.replace(16, 3, version);
  record.replace(553, 4, "C500");
  record.replace(modern ? 563 : 558, 5, modern ? "85003" : "81400");
  return record + "\n";
}

ConversionRequest NaaccrV18Request(const std::string& input) {
  ConversionRequest r;
  r.input = input;
  r.inLength = r.outLength = "4048";
  r.siteCol = "554", r.histCol = "559", r.behCol = "563", r.icd3HistCol = "564", r.icd3BehCol = "568";
  r.flagsCol = "3049";
  return r;
}

// Each warning, with the input and settings that give it, and inputs that
// give none. Warnings are looked for in every format's preview.
TEST(Preview, WarningsSayWhatLooksWrongBeforeARun) {
  TempFolder folder;
  PutFile(folder / "in.xml", "<?xml version=\"1.0\"?>\n<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n"
                             "</NaaccrData>\n");
  PutFile(folder / "v16.txt", NaaccrV18Record("180") + NaaccrV18Record("160"));
  PutFile(folder / "v18.txt", NaaccrV18Record("180") + NaaccrV18Record("180"));
  PutFile(folder / "modern.txt", NaaccrV18Record("180", true) + NaaccrV18Record("180", true) +
                                     NaaccrV18Record("180") + NaaccrV18Record("180", true));
  std::string unbroken;  // records without line ends are no lines
  for (int i = 0; i < 20; ++i) unbroken += "C50081200 ";
  PutFile(folder / "unbroken.txt", unbroken);
  const auto sample = [](ConversionRequest&) {};
  using Warnings = ::testing::Matcher<const std::vector<std::string>&>;
  const struct {
    const char* what;
    const char* format;
    std::function<void(ConversionRequest&)> set;
    Warnings warnings;
  } cases[] = {
      {"the example as it is", "fixed-width", sample, IsEmpty()},
      {"NAACCR XML read as fixed-width records", "fixed-width",
       [&](ConversionRequest& r) { r.input = folder / "in.xml"; },
       Contains("The Input File looks like NAACCR XML, but the record format chosen is fixed-width records.")},
      {"NAACCR XML read as delimited text", "csv", [&](ConversionRequest& r) { r.input = folder / "in.xml"; },
       ElementsAre("The Input File looks like NAACCR XML, but the record format chosen is delimited text.")},
      // (Records read one byte off find blanks where some codes should be.)
      {"a record length one short", "fixed-width", [](ConversionRequest& r) { r.inLength = "59"; },
       ElementsAre("3 of the first 37 records have blank ICD-O-2 histology and behavior codes and an ICD-O-3 "
                   "histology that a run would replace with 9999: --only-if-blank keeps such records as they are.",
                   "24 of the first 37 records have an invalid ICD-O-2 site or histology code: the columns of the "
                   "codes may be wrong.",
                   "Line 1 of the Input File is 60 characters long, but the input record length is 59: records "
                   "would not start where lines start.")},
      {"a v16 record in the v18 layout", "fixed-width",
       [&](ConversionRequest& r) { r = NaaccrV18Request(folder / "v16.txt"); },
       ElementsAre("Record 2 has the NAACCR record version \"160\" in columns 17-19, but a record length of 4048 "
                   "is the NAACCR layout of version 18 (180): the columns of the codes would be wrong.")},
      {"v18 records in the v18 layout", "fixed-width",
       [&](ConversionRequest& r) { r = NaaccrV18Request(folder / "v18.txt"); }, IsEmpty()},
      // Blank ICD-O-2 codes are absent, not invalid: the columns are right.
      {"modern records, ICD-O-3 codes only", "fixed-width",
       [&](ConversionRequest& r) { r = NaaccrV18Request(folder / "modern.txt"); },
       ElementsAre("3 of the first 4 records have blank ICD-O-2 histology and behavior codes and an ICD-O-3 "
                   "histology that a run would replace with 9999: --only-if-blank keeps such records as they are.")},
      {"modern records with only-if-blank", "fixed-width",
       [&](ConversionRequest& r) {
         r = NaaccrV18Request(folder / "modern.txt");
         r.onlyIfBlank = true;
       },
       IsEmpty()},
      {"records without line ends", "fixed-width",
       [&](ConversionRequest& r) {
         r = NaaccrV18Request(folder / "unbroken.txt");
         r.inLength = r.outLength = "10";
         r.siteCol = "1", r.histCol = "5", r.behCol = "9", r.icd3HistCol = "7", r.icd3BehCol = "10";
         r.flagsCol = "0";
       },
       IsEmpty()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConversionRequest r = SampleRequest();
    c.set(r);
    EXPECT_THAT(PreviewRecords(r, Format(c.format), 100, kKeep).warnings, c.warnings);
  }
}

#ifndef _WIN32
// Writes `head`, then unit(1), unit(2) ... into a FIFO, gzip-packed when
// asked, until the reader goes or kCap bytes (before packing) are written,
// and counts them.
class EndlessWriter {
 public:
  static constexpr std::int64_t kCap = 64 << 20;
  using Unit = std::function<std::string(int)>;

  EndlessWriter(const std::string& fifo, std::string head, Unit unit, bool gzip)
      : thread_([=, this] { Write(fifo, head, unit, gzip); }) {}
  ~EndlessWriter() { Join(); }
  std::int64_t Join() {
    if (thread_.joinable()) thread_.join();
    return written_;
  }

 private:
  void Write(const std::string& fifo, const std::string& head, const Unit& unit, bool gzip) {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);  // a reader that left gives EPIPE
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 2000; ++tries) {
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    z_stream z{};
    if (gzip) deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string batch = head;
    for (int n = 1; written_ < kCap;) {
      while (batch.size() < (64 << 10)) batch += unit(n++);
      std::string bytes = batch;
      if (gzip) {
        bytes.assign(deflateBound(&z, batch.size()) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef*>(batch.data());
        z.avail_in = static_cast<uInt>(batch.size());
        z.next_out = reinterpret_cast<Bytef*>(bytes.data());
        z.avail_out = static_cast<uInt>(bytes.size());
        deflate(&z, Z_SYNC_FLUSH);
        bytes.resize(bytes.size() - z.avail_out);
      }
      if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) break;
      written_ += static_cast<std::int64_t>(batch.size());
      batch.clear();
    }
    if (gzip) deflateEnd(&z);
    ::close(fd);
  }

  std::atomic<std::int64_t> written_{0};
  std::thread thread_;
};

// A Tumor with a number of its own and an item of digits that do not repeat,
// so that gzip data of many of them is not much shorter than they are.
std::string VaryingTumor(int n) {
  std::uint64_t mixed = static_cast<std::uint64_t>(n) * 0x9E3779B97F4A7C15ULL;
  return "<Patient><Item naaccrId=\"patientIdNumber\">" + std::to_string(n) + "</Item><Tumor>"
         "<Item naaccrId=\"registryOwnItem\">" + std::to_string(mixed ^ (mixed >> 29)) + "</Item>"
         "<Item naaccrId=\"primarySite\">C500</Item><Item naaccrId=\"histologyIcdO2\">8120</Item>"
         "<Item naaccrId=\"behaviorIcdO2\">0</Item></Tumor></Patient>\n";
}

// An input that never ends: the preview reads its first records and lets go,
// having taken a few blocks of it (a run would read all it is given: kCap
// bytes, which fails the check rather than hanging the test).
TEST(Preview, ReadsOnlyTheFirstBlocksOfAnEndlessInput) {
  const struct {
    const char* format;
    std::string head;
    EndlessWriter::Unit unit;
    bool gzip;
  } cases[] = {
      {"fixed-width", "", [](int) { return "C50081200 "; }, false},
      {"csv", "primarySite,histologyIcdO2,behaviorIcdO2\n", [](int) { return "C500,8120,0\n"; }, false},
      {"naaccr-xml", "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n", VaryingTumor, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    TempFolder folder;
    ConversionRequest r;
    r.input = folder / "fifo";
    ASSERT_EQ(::mkfifo(r.input.c_str(), 0600), 0);
    r.inLength = r.outLength = "10";
    r.siteCol = "1", r.histCol = "5", r.behCol = "9", r.icd3HistCol = "7", r.icd3BehCol = "10";
    EndlessWriter writer(r.input, c.head, c.unit, c.gzip);
    const Preview preview = PreviewRecords(r, Format(c.format), 10, kKeep);
    const std::int64_t written = writer.Join();
    EXPECT_EQ(preview.problem, "");
    EXPECT_EQ(preview.rows.size(), 10u);
    EXPECT_LT(written, 16 << 20);  // a few blocks: one of gzip data unpacks to megabytes
  }
}
#endif

}  // namespace
