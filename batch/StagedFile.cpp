#include "batch/StagedFile.h"

#include <vector>

StagedFile::StagedFile() = default;
StagedFile::~StagedFile() = default;

bool StagedFile::Create(const char* target) { return replacement_.Begin(target); }

const std::string& StagedFile::TemporaryPath() const { return replacement_.TempName(); }

bool StagedFile::Commit() { return replacement_.Commit(); }

bool StagedFile::CommitTogether(std::span<StagedFile* const> files, std::size_t* failed) {
  std::vector<os::FileReplacement*> replacements;
  for (StagedFile* file : files) replacements.push_back(&file->replacement_);
  return os::CommitTogether(replacements, failed);
}
