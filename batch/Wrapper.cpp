#include "batch/Wrapper.h"

#include <cstring>
#include <memory>

#include "batch/ICDException.h"
#include "batch/LenientNumber.h"
#include "batch/RunFiles.h"
#include "batch/RunLayout.h"
#include "engine/TConvert.h"

namespace {

constexpr char kModule[] = "Cwrapper";
constexpr std::uint64_t kProgressStep = 4 << 20;  // bytes of input between progress calls

// The working values of a run: NUL-terminated texts in fixed buffers.
struct RecordCodes {
  char site[5] = "0000";
  char histology[5] = "0000";
  char behavior[2] = "0";
  char newHistology[5] = "9999";
  char newBehavior[2] = "9";
  char flags[5] = "0000";
};

// The ICD-O-3 histology field is blank when it reads as the number 0 and does
// not start with the digit "0" (so "    ", "abcd" and " 0  " are blank, "0000" is not).
bool IsBlankField(const char* field) { return ReadLenientNumber(field) == 0 && field[0] != '0'; }

// Converts every complete record; returns the counts of the records read.
RunCounts ConvertRecords(RunFiles& files, const RunLayout& layout, bool onlyIfBlank, RunObserver* observer) {
  const std::size_t inLength = static_cast<std::size_t>(layout.inLength);
  const std::size_t outLength = static_cast<std::size_t>(layout.outLength);
  const std::size_t tail = outLength - inLength;
  const bool refillTail = tail > 0 && layout.WritesBeyondInput();
  std::unique_ptr<char[]> record(new char[outLength]);
  std::memset(record.get() + inLength, ' ', tail);

  RecordCodes codes;
  RunCounts counts;
  std::uint64_t nextProgress = kProgressStep;
  char* const r = record.get();
  while (files.input.Read(r, inLength) == inLength) {
    const bool lineEnd = files.input.TakeIf('\n');
    ++counts.read;
    std::memcpy(codes.site, r + layout.site, 4);
    std::memcpy(codes.histology, r + layout.histology, 4);
    codes.behavior[0] = r[layout.behavior];
    std::memcpy(codes.newHistology, r + layout.icd3Histology, 4);

    const bool convert = !onlyIfBlank || IsBlankField(codes.newHistology);
    if (convert) {
      TConvert::Convert(codes.site, codes.histology, codes.behavior, codes.newHistology, codes.newBehavior,
                        codes.flags);
      std::memcpy(r + layout.icd3Histology, codes.newHistology, 4);
      r[layout.icd3Behavior] = codes.newBehavior[0];
      if (layout.FlagsEnabled()) std::memcpy(r + layout.flags, codes.flags, 4);
      if (layout.ConversionMarkEnabled()) r[layout.conversionMark] = '1';
    }
    // A record passed through unchanged keeps every byte it had, flags included.

    files.output.Write(r, outLength);
    if (lineEnd) files.output.Write("\n", 1);
    files.output.EndUnit();
    counts.AddRecord(codes.newHistology, convert ? codes.flags : nullptr);

    if (convert && refillTail) std::memset(r + inLength, ' ', tail);
    if (observer != nullptr && files.input.BytesRead() >= nextProgress) {
      observer->Progress(files.input.BytesRead(), files.input.Size());
      nextProgress = files.input.BytesRead() + kProgressStep;
    }
  }
  return counts;
}

// Closes the output, writes the report and closes everything; raises when any
// of it failed, after finishing what could be finished.
void FinishRun(RunFiles& files, RunCounts& counts, const char* inputFile, const char* outputFile,
               const char* reportFile) {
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

}  // namespace

int Wrapper(const char* inputFile, const char* outputFile, const char* reportFile, const char* inLength,
            const char* outLength, const char* siteCol, const char* histCol, const char* behCol,
            const char* icd3HistCol, const char* icd3BehCol, bool onlyIfBlank, const char* conversionCol,
            const char* flagsCol, RunObserver* observer) {
  RunFiles files;
  try {
    const RunLayout layout = ReadRunLayout(inLength, outLength, siteCol, histCol, behCol, icd3HistCol, icd3BehCol,
                                           conversionCol, flagsCol);
    CheckRunLayout(layout);
    files.Open(inputFile, outputFile, reportFile);
    RunCounts counts = ConvertRecords(files, layout, onlyIfBlank, observer);
    FinishRun(files, counts, inputFile, outputFile, reportFile);
    if (observer != nullptr) observer->Finished(counts);
    return 0;
  } catch (ICDException& error) {
    files.CloseAll();
    error.AddCallPath("Wrapper()", kModule, nullptr);
    throw;
  }
}
