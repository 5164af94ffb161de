#include "batch/Wrapper.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "batch/ICDException.h"
#include "batch/RecordIdColumns.h"
#include "batch/RecordRun.h"
#include "batch/RunFiles.h"
#include "batch/RunLayout.h"

namespace {

constexpr char kModule[] = "Cwrapper";
constexpr std::size_t kReportBlockSize = 4096;  // the report is ten short lines
constexpr std::uint64_t kProgressStep = 4 << 20;  // bytes of input between progress calls
constexpr std::int64_t kStopCheckMask = 1023;     // the observer is asked to stop every 1024 records

// Places the new codes, flags and conversion mark over a record being recoded.
void PlaceNewFields(char* record, const RunLayout& layout, const RecordCodes& codes) {
  std::memcpy(record + layout.icd3Histology, codes.newHistology, 4);
  record[layout.icd3Behavior] = codes.newBehavior[0];
  if (layout.FlagsEnabled()) std::memcpy(record + layout.flags, codes.flags, 4);
  if (layout.ConversionMarkEnabled()) record[layout.conversionMark] = '1';
}

// The characters of a record cut short at the end of the input, without the
// line ends that may follow the last record.
std::int64_t TailLength(const char* piece, std::size_t length) {
  while (length > 0 && piece[length - 1] == '\n') --length;
  return static_cast<std::int64_t>(length);
}

// Converts every complete record; returns the counts of the records read.
// Raises RunStopped when the observer asks to stop, between records or while
// a read waits for input.
//
// Each record is read straight into the output's buffer and built there in
// place. A record whose input holds a line feed (which the output must store
// as CR LF) takes the slower way through the translating Write.
RunCounts ConvertRecords(RunFiles& files, const RunLayout& layout, bool onlyIfBlank, RunObserver* observer,
                         ReviewSink* review, const RecordIdColumns& ids) {
  const std::size_t inLength = static_cast<std::size_t>(layout.inLength);
  const std::size_t outLength = static_cast<std::size_t>(layout.outLength);
  const std::size_t tail = outLength - inLength;
  std::unique_ptr<char[]> spare(new char[outLength]);  // for records that hold a line feed
  RecordRun run(onlyIfBlank, review);
  RecordCodes codes;
  std::uint64_t nextProgress = kProgressStep;
  TextReader& input = files.input;
  TextWriter& output = files.output;
  for (;;) {
    char* const r = output.Reserve(outLength + 2);
    bool lineFeedInRecord;
    const std::size_t got = input.ReadNotingLineFeeds(r, inLength, lineFeedInRecord);
    if (got != inLength) {
      if (input.Interrupted()) throw RunStopped(run.Counts().read);
      run.Counts().incompleteTail = TailLength(r, got);
      break;
    }
    const bool lineEnd = input.TakeIf('\n');
    if (tail > 0) std::memset(r + inLength, ' ', tail);  // before any field is read: beyond the input is blank
    std::memcpy(codes.site, r + layout.site, 4);
    std::memcpy(codes.histology, r + layout.histology, 4);
    codes.behavior[0] = r[layout.behavior];
    std::memcpy(codes.newHistology, r + layout.icd3Histology, 4);

    if (run.Convert(codes, ids.Of(r))) PlaceNewFields(r, layout, codes);
    // A record passed through unchanged keeps every byte it had, flags included.

    if (!lineFeedInRecord) {  // the fields placed are digits and blanks: no line feed
      std::size_t length = outLength;
      if (lineEnd) {
        r[length++] = '\r';
        r[length++] = '\n';
      }
      output.Commit(length);
    } else {
      std::memcpy(spare.get(), r, outLength);
      output.Write(spare.get(), outLength);
      if (lineEnd) output.Write("\n", 1);
    }
    output.EndUnit();

    if (observer != nullptr) {
      if (input.BytesRead() >= nextProgress) {
        observer->Progress(input.BytesRead(), input.Size());
        nextProgress = input.BytesRead() + kProgressStep;
      }
      if ((run.Counts().read & kStopCheckMask) == 0 && observer->StopRequested()) throw RunStopped(run.Counts().read);
    }
  }
  return run.Counts();
}

// Closes the output, writes the report and closes everything; raises when any
// of it failed, after finishing what could be finished. An input that changed
// while it was read fails the run before the report is written.
void FinishRun(RunFiles& files, RunCounts& counts, const char* inputFile, const char* outputFile,
               const char* reportFile) {
  if (!files.InputUnchanged(inputFile))
    ThrowICDException("Input File \"%s\" changed while it was read; the output mixes two versions of it and "
                      "the report was not written.",
                      kModule, inputFile);
  files.input.Close();
  const bool outputComplete = files.output.Close();
  counts.written = static_cast<std::int64_t>(files.output.UnitsWritten());
  const std::string report = FormatReport(counts);
  files.report.Write(report.data(), report.size());
  const bool reportComplete = files.report.Close();

  if (!outputComplete)
    ThrowICDException("%lld of %lld records could not be written to the Output File \"%s\": %s.%s", kModule,
                      static_cast<long long>(counts.read - counts.written), static_cast<long long>(counts.read),
                      outputFile, files.output.Error().c_str(),
                      reportComplete ? " The report counts them as not written." : " The report could not be written either.");
  if (!reportComplete)
    ThrowICDException("Report File \"%s\" could not be written: %s.", kModule, reportFile, files.report.Error().c_str());
  if (files.input.Failed())
    ThrowICDException("Input File \"%s\" could not be read to its end: %s. The report counts the %lld records read before the failure.",
                      kModule, inputFile, files.input.Error().c_str(), static_cast<long long>(counts.read));
}

// A stopped run ends at a record boundary: the records handled reach the
// output, each whole. When they cannot all be written, the write failure is
// what the run raises.
void KeepWholeRecords(RunFiles& files, const RunStopped& stopped, const char* outputFile) {
  files.input.Close();
  const bool outputComplete = files.output.Close();
  files.report.Close();
  if (outputComplete) return;
  ThrowICDException("The run was stopped after %lld records; %lld of them could not be written to the Output File "
                    "\"%s\": %s.",
                    kModule, static_cast<long long>(stopped.RecordsHandled()),
                    static_cast<long long>(stopped.RecordsHandled() -
                                           static_cast<std::int64_t>(files.output.UnitsWritten())),
                    outputFile, files.output.Error().c_str());
}

}  // namespace

RunStopped::RunStopped(std::int64_t recordsHandled) : recordsHandled_(recordsHandled) {
  SetModule(kModule);
  SetMessage("The run was stopped after %lld records.", static_cast<long long>(recordsHandled));
}

int Wrapper(const char* inputFile, const char* outputFile, const char* reportFile, const char* inLength,
            const char* outLength, const char* siteCol, const char* histCol, const char* behCol,
            const char* icd3HistCol, const char* icd3BehCol, bool onlyIfBlank, const char* conversionCol,
            const char* flagsCol, RunObserver* observer, const RunReviewRequest* review) {
  RunFiles files;
  try {
    const RunLayout layout = ReadRunLayout(inLength, outLength, siteCol, histCol, behCol, icd3HistCol, icd3BehCol,
                                           conversionCol, flagsCol);
    CheckRunLayout(layout);
    const RunReviewRequest noReview;
    const RunReviewRequest& listed = review != nullptr ? *review : noReview;
    const RecordIdColumns ids = ReadRecordIdColumns(listed.idCol, listed.idLength, listed.id2Col, listed.id2Length);
    CheckRecordIdColumns(ids, layout.inLength);
    if (observer != nullptr) files.input.SetStopCheck([observer] { return observer->StopRequested(); });
    // Each record is built in place in the output's buffer, line end included.
    const RunBlockSizes& blocks = CurrentRunBlockSizes();
    files.input.SetBlockSize(blocks.input != 0 ? blocks.input : TextReader::kDefaultBlockSize);
    files.output.SetBlockSize(std::max<std::size_t>(
        blocks.output != 0 ? blocks.output : TextWriter::kDefaultBlockSize, layout.outLength + 2));
    files.report.SetBlockSize(kReportBlockSize);
    files.Open(inputFile, outputFile, reportFile);
    if (listed.sink != nullptr) listed.sink->Begin();
    RunCounts counts = ConvertRecords(files, layout, onlyIfBlank, observer, listed.sink, ids);
    FinishRun(files, counts, inputFile, outputFile, reportFile);
    if (observer != nullptr) observer->Finished(counts);
    return 0;
  } catch (RunStopped& stopped) {
    try {
      KeepWholeRecords(files, stopped, outputFile);
    } catch (ICDException& error) {
      error.AddCallPath("Wrapper()", kModule, nullptr);
      throw;
    }
    stopped.AddCallPath("Wrapper()", kModule, nullptr);
    throw;
  } catch (ICDException& error) {
    files.CloseAll();
    error.AddCallPath("Wrapper()", kModule, nullptr);
    throw;
  }
}
