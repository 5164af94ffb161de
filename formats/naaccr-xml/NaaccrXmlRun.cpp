#include "formats/naaccr-xml/NaaccrXmlRun.h"

#include <cstring>
#include <string>

#include "batch/ICDException.h"
#include "formats/common/ByteSink.h"
#include "formats/common/ByteSource.h"
#include "formats/common/StagedFile.h"
#include "formats/common/StagedRun.h"
#include "formats/naaccr-xml/NaaccrItems.h"
#include "formats/naaccr-xml/NaaccrXmlRewriter.h"
#include "platform/text/IoBlockSize.h"

namespace {

constexpr char kModule[] = "NaaccrXml";
constexpr std::size_t kChunk = IoBlockSize(1 << 18);
constexpr std::uint64_t kProgressStep = 4 << 20;

RunCounts Run(const char* inputFile, const char* outputFile, const char* reportFile, const NaaccrXmlOptions& options,
              ReviewSink* review, RunObserver* observer) {
  if (!options.flagsItem.empty() && !naaccr::IsUsableFlagsItem(options.flagsItem))
    ThrowICDException("The flags item \"%s\" cannot be used: it must be a naaccrId of letters and digits that "
                      "is not an item this program already reads or writes.",
                      kModule, options.flagsItem.c_str());
  ByteSource input;
  if (!input.Open(inputFile))
    ThrowICDException("Input File \"%s\" cannot be opened: %s.", kModule, inputFile, input.Error().c_str());
  RefuseFileClashes(input.Identity(), outputFile, reportFile, kModule);
  StagedFile stagedOutput, stagedReport;
  StageFile(stagedOutput, "Output File", outputFile, kModule);
  StageFile(stagedReport, "Report File", reportFile, kModule);

  ByteSink output;
  if (!output.Open(stagedOutput.TemporaryPath().c_str(), NamesGzipFile(outputFile)))
    ThrowICDException("Output File \"%s\" cannot be written: %s.", kModule, outputFile, output.Error().c_str());
  if (review != nullptr) review->Begin();
  TumorConverter converter(options, review, observer);
  NaaccrXmlRewriter rewriter(output, converter.TumorItems(), converter.PatientItems(), converter);
  std::uint64_t nextProgress = kProgressStep;
  for (;;) {
    const std::size_t count = input.Read(rewriter.Space(kChunk), kChunk);
    if (count == 0) break;
    rewriter.Parse(count);
    if (observer != nullptr && input.BytesTaken() >= nextProgress) {
      observer->Progress(input.BytesTaken(), input.Size());
      nextProgress = input.BytesTaken() + kProgressStep;
    }
  }
  if (input.Failed())
    ThrowICDException("Input File \"%s\" could not be read to its end: %s.", kModule, inputFile, input.Error().c_str());
  rewriter.Finish();
  if (!output.Finish())
    ThrowICDException("Output File \"%s\" could not be written: %s.", kModule, outputFile, output.Error().c_str());

  RunCounts counts = converter.Counts();
  counts.written = counts.read;  // every Tumor read is in the finished output
  WriteStagedReport(stagedReport, counts, reportFile, kModule);
  CommitStaged(stagedOutput, "Output File", outputFile, kModule);
  CommitStaged(stagedReport, "Report File", reportFile, kModule);
  return counts;
}

}  // namespace

RunCounts ConvertNaaccrXml(const char* inputFile, const char* outputFile, const char* reportFile,
                           const NaaccrXmlOptions& options, ReviewSink* review, RunObserver* observer) {
  try {
    const RunCounts counts = Run(inputFile, outputFile, reportFile, options, review, observer);
    if (observer != nullptr) observer->Finished(counts);
    return counts;
  } catch (ICDException& error) {
    error.AddCallPath("ConvertNaaccrXml()", kModule, nullptr);
    throw;
  }
}
