#include "batch/RunFiles.h"

#include <cerrno>

#include "batch/ICDException.h"
#include "batch/RunObserver.h"
#include "batch/UnwritableFile.h"

namespace {

const char* CreateFailure(const TextWriter& writer) {
  return writer.ErrorNumber() == ENOENT ? "the folder does not exist" : writer.Error().c_str();
}

RunBlockSizes blockSizes;

}  // namespace

void SetRunBlockSizes(const RunBlockSizes& sizes) { blockSizes = sizes; }

const RunBlockSizes& CurrentRunBlockSizes() { return blockSizes; }

void InPlaceFiles::Open(const char* outputName, const char* reportName, const char* module) {
  if (!output.Open(outputName)) {
    if (output.Interrupted()) throw RunStopped(0, module);  // stopped while a pipe waited for its reader
    RefuseToCreate("Output File", outputName, output.ErrorNumber(), CreateFailure(output), module);
  }
  if (!report.Open(reportName)) {
    output.Discard();
    if (report.Interrupted()) throw RunStopped(0, module);
    RefuseToCreate("Report File", reportName, report.ErrorNumber(), CreateFailure(report), module);
  }
}

void InPlaceFiles::Claim(const char* outputName, const char* reportName, const char* module) {
  const struct {
    TextWriter& file;
    const char* field;
    const char* name;
  } claims[] = {{output, "Output File", outputName}, {report, "Report File", reportName}};
  for (const auto& claim : claims)
    if (!claim.file.Claim()) ThrowICDException("%s \"%s\" is in use by another run.", module, claim.field, claim.name);
}

void InPlaceFiles::Empty(const char* outputName, const char* reportName, const char* module) {
  if (!output.Empty())
    ThrowICDException("Output File \"%s\" cannot be emptied: %s.", module, outputName, output.Error().c_str());
  if (!report.Empty())
    ThrowICDException("Report File \"%s\" cannot be emptied: %s.", module, reportName, report.Error().c_str());
}

void InPlaceFiles::Discard() {
  report.Discard();
  output.Discard();
}

void InPlaceFiles::CloseAll() {
  output.Close();
  report.Close();
}
