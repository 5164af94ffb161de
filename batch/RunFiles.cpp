#include "batch/RunFiles.h"

#include <cerrno>

#include "batch/ICDException.h"

namespace {

constexpr char kModule[] = "Cwrapper";

const char* CreateFailure(const TextWriter& writer) {
  return writer.ErrorNumber() == ENOENT ? "the folder does not exist" : writer.Error().c_str();
}

bool SamePlainFile(const FileIdentity& a, const FileIdentity& b) { return a.regular && a.SameFileAs(b); }

RunBlockSizes blockSizes;

}  // namespace

std::optional<FileClash> FindFileClash(const FileIdentity& in, const FileIdentity& out, const FileIdentity& rep,
                                       const char* outputName, const char* reportName) {
  struct Refusal {
    bool applies;
    FileClash clash;
  };
  const Refusal refusals[] = {
      {SamePlainFile(out, in), {"Output File", outputName, "is the Input File; the run would destroy its own input"}},
      {SamePlainFile(rep, in), {"Report File", reportName, "is the Input File; the run would destroy its own input"}},
      {SamePlainFile(out, rep),
       {"Output File", outputName, "is also the Report File; the report would overwrite the output"}},
  };
  for (const Refusal& refusal : refusals)
    if (refusal.applies) return refusal.clash;
  return std::nullopt;
}

void ThrowFileClash(const FileClash& clash) {
  ThrowICDException("%s \"%s\" %s.", kModule, clash.field, clash.name, clash.reason);
}

void SetRunBlockSizes(const RunBlockSizes& sizes) { blockSizes = sizes; }

const RunBlockSizes& CurrentRunBlockSizes() { return blockSizes; }

void RunFiles::Open(const char* inputName, const char* outputName, const char* reportName) {
  if (!input.Open(inputName))
    ThrowICDException("Input File \"%s\" cannot be opened: %s.", kModule, inputName, input.Error().c_str());
  if (!output.Open(outputName))
    ThrowICDException("Output File \"%s\" cannot be created: %s.", kModule, outputName, CreateFailure(output));
  if (!report.Open(reportName)) {
    output.Discard();
    ThrowICDException("Report File \"%s\" cannot be created: %s.", kModule, reportName, CreateFailure(report));
  }

  inputAtOpen = input.Identity();
  if (const auto clash = FindFileClash(inputAtOpen, output.Identity(), report.Identity(), outputName, reportName)) {
    report.Discard();
    output.Discard();
    ThrowFileClash(*clash);
  }

  const struct {
    TextWriter& file;
    const char* field;
    const char* name;
  } claims[] = {{output, "Output File", outputName}, {report, "Report File", reportName}};
  for (const auto& claim : claims) {
    if (claim.file.Claim()) continue;
    report.Discard();
    output.Discard();
    ThrowICDException("%s \"%s\" is in use by another run.", kModule, claim.field, claim.name);
  }

  if (!output.Empty()) {
    report.Discard();
    ThrowICDException("Output File \"%s\" cannot be emptied: %s.", kModule, outputName, output.Error().c_str());
  }
  if (!report.Empty())
    ThrowICDException("Report File \"%s\" cannot be emptied: %s.", kModule, reportName, report.Error().c_str());
}

bool RunFiles::InputUnchanged(const char* inputName) const {
  if (!inputAtOpen.regular) return true;  // a pipe or a device has no version to compare
  return input.Identity().UnchangedFrom(inputAtOpen) && IdentityOfPath(inputName).UnchangedFrom(inputAtOpen);
}

void RunFiles::CloseAll() {
  input.Close();
  output.Close();
  report.Close();
}
