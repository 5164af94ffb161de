/*
 * Ties the claim on a target to the temporary file that will replace it: Stage takes the claim
 * before it makes the file, and a commit releases it just before the rename.
 */
#include "batch/StagedFile.h"

#include <vector>

StagedFile::StagedFile() = default;
StagedFile::~StagedFile() = default;

StagedFile::Result StagedFile::Stage(const char* target) {
  switch (claim_.Take(target)) {
    case FileClaim::Result::kInUse: return Result::kInUse;
    case FileClaim::Result::kFailed: return Result::kFailed;
    case FileClaim::Result::kClaimed: break;
  }
  return replacement_.Begin(target) ? Result::kStaged : Result::kFailed;
}

const std::string& StagedFile::TemporaryPath() const { return replacement_.TempName(); }

bool StagedFile::Commit() {
  StagedFile* self = this;
  return CommitTogether(std::span<StagedFile* const>(&self, 1));
}

bool StagedFile::CommitTogether(std::span<StagedFile* const> files, std::size_t* failed) {
  std::vector<os::FileReplacement*> replacements;
  for (StagedFile* file : files) {
    file->claim_.Release();  // the rename may not replace a file held open
    replacements.push_back(&file->replacement_);
  }
  if (!os::CommitTogether(replacements, failed)) return false;
  // Reached only when the whole group is in place; after a failed commit the claims are already
  // released and Keep is not called.
  for (StagedFile* file : files) file->claim_.Keep();
  return true;
}
