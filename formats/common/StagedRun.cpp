/*
 * Guards and carries out the file side of a run, turning each failure into an exception that names
 * the file as the user gave it. A StagedFile passes from StageFile through the writing to
 * CommitStaged; the report must be written before its commit, which clears the temporary path.
 */
#include "formats/common/StagedRun.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "batch/ICDException.h"
#include "batch/RunFiles.h"
#include "platform/text/TextWriter.h"

namespace {

// The same path, however it is spelled, for two files that do not exist yet.
std::string Canonical(const char* path) {
  // File system errors go to the error code instead of being thrown. In /work, "a.txt" and
  // "/work/./a.txt" both give "/work/a.txt".
  std::error_code ignored;
  return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored).string();
}

}  // namespace

void RefuseFileClashes(const FileIdentity& input, const char* outputFile, const char* reportFile,
                       const char* module) {
  const FileIdentity output = IdentityOfPath(outputFile), report = IdentityOfPath(reportFile);
  if (const auto clash = FindFileClash(input, output, report, outputFile, reportFile))
    ThrowICDException("%s \"%s\" %s.", module, clash->field, clash->name, clash->reason);
  // Files without a known identity can only be compared by path.
  if (!output.known && !report.known && Canonical(outputFile) == Canonical(reportFile))
    ThrowICDException("Output File \"%s\" is also the Report File; the report would overwrite the output.", module,
                      outputFile);
}

void StageFile(StagedFile& file, const char* field, const char* name, const char* module) {
  const FileIdentity target = IdentityOfPath(name);
  if (target.known && !target.regular)
    ThrowICDException("%s \"%s\" is not a plain file: the run writes a new file beside it and renames it into "
                      "its place, which would replace a device, a pipe or a folder.",
                      module, field, name);
  if (file.Create(name)) return;
  // errno is copied at once, before another call can change it.
  const int number = errno;
  ThrowICDException("%s \"%s\" cannot be created: %s.", module, field, name,
                    number == ENOENT ? "the folder does not exist" : std::strerror(number));
}

void WriteStagedReport(const StagedFile& file, const RunCounts& counts, const char* reportFile, const char* module) {
  TextWriter writer;
  const std::string report = FormatReport(counts);
  bool written = writer.Open(file.TemporaryPath().c_str());
  if (written) {
    writer.Write(report.data(), report.size());
    written = writer.Close();
  }
  // Stays false unless both Open and Close succeed; the result of Write is not looked at here.
  if (!written)
    ThrowICDException("Report File \"%s\" could not be written: %s.", module, reportFile, writer.Error().c_str());
}

void CommitStaged(StagedFile& file, const char* field, const char* name, const char* module) {
  // When this throws, the StagedFile still holds its temporary name, so its destructor removes
  // that file.
  if (!file.Commit())
    ThrowICDException("%s \"%s\" could not be put in place: %s.", module, field, name, std::strerror(errno));
}

// The name must not be null. Setting bit 0x20 folds capitals: 'G' (0x47) becomes 'g' (0x67), so
// "out.GZ" matches.
bool NamesGzipFile(const char* name) {
  const std::string_view text(name);
  return text.size() >= 3 && text[text.size() - 3] == '.' && (text[text.size() - 2] | 0x20) == 'g' &&
         (text[text.size() - 1] | 0x20) == 'z';
}
