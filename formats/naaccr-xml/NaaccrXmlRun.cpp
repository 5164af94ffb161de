#include "formats/naaccr-xml/NaaccrXmlRun.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "batch/ICDException.h"
#include "batch/RunFiles.h"
#include "formats/common/ByteSink.h"
#include "formats/common/ByteSource.h"
#include "formats/common/StagedFile.h"
#include "formats/naaccr-xml/NaaccrItems.h"
#include "formats/naaccr-xml/NaaccrXmlRewriter.h"
#include "platform/text/TextWriter.h"

namespace {

constexpr char kModule[] = "NaaccrXml";
constexpr std::size_t kChunk = 1 << 18;
constexpr std::uint64_t kProgressStep = 4 << 20;

bool EndsWithGz(const std::string& name) {
  return name.size() >= 3 && name[name.size() - 3] == '.' && (name[name.size() - 2] | 0x20) == 'g' &&
         (name[name.size() - 1] | 0x20) == 'z';
}

// The same path, however it is spelled, for two files that do not exist yet.
std::string Canonical(const char* path) {
  std::error_code ignored;
  return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored).string();
}

void RefuseClashes(const ByteSource& input, const char* outputFile, const char* reportFile) {
  const FileIdentity output = IdentityOfPath(outputFile), report = IdentityOfPath(reportFile);
  if (const auto clash = FindFileClash(input.Identity(), output, report, outputFile, reportFile))
    ThrowFileClash(*clash);
  if (!output.known && !report.known && Canonical(outputFile) == Canonical(reportFile))
    ThrowICDException("Output File \"%s\" is also the Report File; the report would overwrite the output.", kModule,
                      outputFile);
}

void Stage(StagedFile& file, const char* field, const char* name) {
  if (file.Create(name)) return;
  const int number = errno;
  ThrowICDException("%s \"%s\" cannot be created: %s.", kModule, field, name,
                    number == ENOENT ? "the folder does not exist" : std::strerror(number));
}

// Writes the report in text mode into the staged file.
void WriteReport(const StagedFile& file, const RunCounts& counts, const char* reportFile) {
  TextWriter writer;
  const std::string report = FormatReport(counts);
  bool written = writer.Open(file.TemporaryPath().c_str());
  if (written) {
    writer.Write(report.data(), report.size());
    written = writer.Close();
  }
  if (!written) ThrowICDException("Report File \"%s\" could not be written: %s.", kModule, reportFile, writer.Error().c_str());
}

void Commit(StagedFile& file, const char* field, const char* name) {
  if (!file.Commit())
    ThrowICDException("%s \"%s\" could not be put in place: %s.", kModule, field, name, std::strerror(errno));
}

RunCounts Run(const char* inputFile, const char* outputFile, const char* reportFile, const NaaccrXmlOptions& options,
              ReviewSink* review, RunObserver* observer) {
  if (!options.flagsItem.empty() && !naaccr::IsUsableFlagsItem(options.flagsItem))
    ThrowICDException("The flags item \"%s\" cannot be used: it must be a naaccrId of letters and digits that "
                      "is not an item this program already reads or writes.",
                      kModule, options.flagsItem.c_str());
  ByteSource input;
  if (!input.Open(inputFile))
    ThrowICDException("Input File \"%s\" cannot be opened: %s.", kModule, inputFile, input.Error().c_str());
  RefuseClashes(input, outputFile, reportFile);
  StagedFile stagedOutput, stagedReport;
  Stage(stagedOutput, "Output File", outputFile);
  Stage(stagedReport, "Report File", reportFile);

  ByteSink output;
  if (!output.Open(stagedOutput.TemporaryPath().c_str(), EndsWithGz(outputFile)))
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
  WriteReport(stagedReport, counts, reportFile);
  Commit(stagedOutput, "Output File", outputFile);
  Commit(stagedReport, "Report File", reportFile);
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
