/*
 * Refuses a run whose output or report would land on its input or on each other, judging by the
 * file a name leads to. RefuseUnsoundTargets asks os::SameFile about the input and SameTarget
 * about the output and report, which may both be still to be made.
 */
#include "formats/csv/RunTargets.h"

#include <filesystem>
#include <system_error>

#include "OsFile.h"
#include "batch/ICDException.h"

namespace {

std::filesystem::path Resolved(const char* name) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(name, ignored);
  // Resolves links in the part of the path that exists and tidies the rest; on an error the result
  // is empty and the next line falls back on the spelling.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ignored);
  return resolved.empty() ? absolute.lexically_normal() : resolved;
}

}  // namespace

bool SameTarget(const char* first, const char* second) {
  if (os::SameFile(first, second)) return true;
  // If just one exists they cannot be one file; if neither does, "out.txt" and "./out.txt" compare
  // equal here.
  return !os::FileExists(first) && !os::FileExists(second) && Resolved(first) == Resolved(second);
}

void RefuseUnsoundTargets(const char* input, const char* output, const char* report, const char* module) {
  struct Refusal {
    bool applies;
    const char* field;
    const char* name;
    const char* reason;
  };
  const Refusal refusals[] = {
      {os::SameFile(output, input), "Output File", output, "is the Input File; the run would destroy its own input"},
      {os::SameFile(report, input), "Report File", report, "is the Input File; the run would destroy its own input"},
      {SameTarget(output, report), "Output File", output,
       "is also the Report File; the report would overwrite the output"},
  };
  // The first entry that applies raises, so a clash with the input is reported before one between
  // output and report.
  for (const Refusal& refusal : refusals)
    if (refusal.applies) ThrowICDException("%s \"%s\" %s.", module, refusal.field, refusal.name, refusal.reason);
}
