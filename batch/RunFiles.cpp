#include "batch/RunFiles.h"

#include <cerrno>

#include "batch/ICDException.h"

namespace {

constexpr char kModule[] = "Cwrapper";

const char* CreateFailure(const TextWriter& writer) {
  return writer.ErrorNumber() == ENOENT ? "the folder does not exist" : writer.Error().c_str();
}

bool SamePlainFile(const FileIdentity& a, const FileIdentity& b) { return a.regular && a.SameFileAs(b); }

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

void RunFiles::Open(const char* inputName, const char* outputName, const char* reportName) {
  if (!input.Open(inputName))
    ThrowICDException("Input File \"%s\" cannot be opened: %s.", kModule, inputName, input.Error().c_str());
  if (!output.Open(outputName))
    ThrowICDException("Output File \"%s\" cannot be created: %s.", kModule, outputName, CreateFailure(output));
  if (!report.Open(reportName)) {
    output.Discard();
    ThrowICDException("Report File \"%s\" cannot be created: %s.", kModule, reportName, CreateFailure(report));
  }

  if (const auto clash = FindFileClash(input.Identity(), output.Identity(), report.Identity(), outputName, reportName)) {
    report.Discard();
    output.Discard();
    ThrowFileClash(*clash);
  }

  if (!output.Empty()) {
    report.Discard();
    ThrowICDException("Output File \"%s\" cannot be emptied: %s.", kModule, outputName, output.Error().c_str());
  }
  if (!report.Empty())
    ThrowICDException("Report File \"%s\" cannot be emptied: %s.", kModule, reportName, report.Error().c_str());
}

void RunFiles::CloseAll() {
  input.Close();
  output.Close();
  report.Close();
}
