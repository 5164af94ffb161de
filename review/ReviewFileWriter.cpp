#include "review/ReviewFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "batch/ICDException.h"
#include "review/CsvField.h"
#include "review/ReviewColumns.h"
#include "review/ReviewReason.h"

namespace review {
namespace {

constexpr char kModule[] = "CReviewFile";
constexpr std::string_view kLineEnd = "\r\n";

const char* CreateFailure(const TextWriter& file) {
  return file.ErrorNumber() == ENOENT ? "the folder does not exist" : file.Error().c_str();
}

void AppendNumber(std::string& row, std::int64_t number) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  row.append(digits, result.ptr);
}

void AppendChar(std::string& row, char c) { AppendCsvField(row, std::string_view(&c, 1)); }

// Runs body; an ICDException leaving it gets the entry "function of CReviewFile".
template <class Body>
auto WithCallPath(const char* function, Body body) {
  try {
    return body();
  } catch (ICDException& error) {
    error.AddCallPath(function, kModule, nullptr);
    throw;
  }
}

}  // namespace

ReviewFileWriter::ReviewFileWriter() = default;

ReviewFileWriter::~ReviewFileWriter() { Abandon(); }

void ReviewFileWriter::Open(const std::string& path, std::initializer_list<RunFileName> runFiles, const char* idTitle,
                            const char* id2Title) {
  WithCallPath("Open()", [&] {
    path_ = path;
    idTitle_ = idTitle;
    id2Title_ = id2Title;
    listed_ = 0;
    begun_ = false;
    if (!file_.Open(path.c_str()))
      ThrowICDException("Review File \"%s\" cannot be created: %s.", kModule, path.c_str(), CreateFailure(file_));
    const FileIdentity mine = file_.Identity();
    if (!mine.regular) return;  // a device or a pipe is shared by nature
    for (const RunFileName& runFile : runFiles)
      if (mine.SameFileAs(IdentityOfPath(runFile.path))) Refuse(runFile.field);
    if (!file_.Claim()) {
      file_.Discard();
      ThrowICDException("Review File \"%s\" is in use by another run.", kModule, path.c_str());
    }
  });
}

void ReviewFileWriter::Refuse(const char* field) {
  file_.Discard();
  const bool input = std::strcmp(field, "Input File") == 0;
  ThrowICDException("Review File \"%s\" is %s%s; %s.", kModule, path_.c_str(), input ? "the " : "also the ", field,
                    input ? "the run would destroy its own input" : "the review list would overwrite it");
}

void ReviewFileWriter::Begin() {
  WithCallPath("Begin()", [&] {
    if (!file_.Empty())
      ThrowICDException("Review File \"%s\" cannot be emptied: %s.", kModule, path_.c_str(), file_.Error().c_str());
    begun_ = true;
    row_.clear();
    for (int column = 0; column < kColumnCount; ++column) {
      if (column > 0) row_ += ',';
      AppendCsvField(row_, column == kId ? idTitle_ : column == kId2 ? id2Title_ : kTitles[column]);
    }
    row_ += kLineEnd;
    Put(row_);
  });
}

void ReviewFileWriter::Add(const ReviewRecord& record) {
  const RecordCodes& codes = *record.codes;
  row_.clear();
  AppendNumber(row_, record.number);
  row_ += ',';
  AppendCsvField(row_, record.identity.first);
  row_ += ',';
  AppendCsvField(row_, record.identity.second);
  for (const char* code : {codes.site, codes.histology, codes.behavior, codes.newHistology, codes.newBehavior}) {
    row_ += ',';
    AppendCsvField(row_, code);
  }
  for (int flag = 0; flag < 4; ++flag) {
    row_ += ',';
    AppendChar(row_, codes.flags[flag]);
  }
  row_ += ',';
  reason_.clear();
  AppendReason(reason_, codes);
  AppendCsvField(row_, reason_);
  row_ += kLineEnd;
  Put(row_);
  file_.EndUnit();
  ++listed_;
}

// Copies the bytes as they stand (line ends are already CR LF) in pieces that
// fit the writer's block.
void ReviewFileWriter::Put(const std::string& bytes) {
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const std::size_t piece = std::min(rest.size(), file_.BlockSize());
    std::memcpy(file_.Reserve(piece), rest.data(), piece);
    file_.Commit(piece);
    rest.remove_prefix(piece);
  }
}

std::int64_t ReviewFileWriter::Finish() {
  return WithCallPath("Finish()", [&] {
    begun_ = false;
    if (!file_.Close()) {
      const auto written = static_cast<std::int64_t>(file_.UnitsWritten());
      ThrowICDException("%lld of %lld records for review could not be written to the Review File \"%s\": %s.", kModule,
                        static_cast<long long>(listed_ - written), static_cast<long long>(listed_), path_.c_str(),
                        file_.Error().c_str());
    }
    return listed_;
  });
}

void ReviewFileWriter::Abandon() {
  if (!file_.IsOpen()) return;
  if (begun_)
    file_.Close();
  else
    file_.Discard();
  begun_ = false;
}

}  // namespace review
