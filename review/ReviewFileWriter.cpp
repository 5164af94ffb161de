#include "review/ReviewFileWriter.h"

#include <algorithm>
#include <array>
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

namespace {

// The text fields of a row after its record number, in column order.
struct RowFields {
  enum : std::size_t { kSiteValue = 2, kHistologyValue = 3, kBehaviorValue = 4, kReasonValue = 11 };
  std::array<std::string_view, 12> values;

  RowFields(const ReviewRecord& record, const std::string& reason) {
    const RecordCodes& codes = *record.codes;
    values = {record.identity.first, record.identity.second, codes.site, codes.histology,
              codes.behavior, codes.newHistology, codes.newBehavior, std::string_view(codes.flags, 1),
              std::string_view(codes.flags + 1, 1), std::string_view(codes.flags + 2, 1),
              std::string_view(codes.flags + 3, 1), reason};
  }

  // At most this many bytes make the row, line end included.
  std::size_t Room() const {
    std::size_t room = 24 + kLineEnd.size();  // the record number
    for (std::string_view value : values) room += 1 + CsvFieldRoom(value);
    return room;
  }

  // The reason's own words need no quoting; it holds no other text than
  // those and the values of the invalid codes it names, so it is written as
  // it stands when they are.
  char* Write(char* out, std::int64_t number, const char* flags) const {
    out = std::to_chars(out, out + 24, number).ptr;
    std::array<bool, 12> plain{};
    for (std::size_t i = 0; i < kReasonValue; ++i) plain[i] = IsPlainCsvField(values[i]);
    plain[kReasonValue] = (flags[1] != '1' || plain[kSiteValue]) && (flags[2] != '1' || plain[kHistologyValue]) &&
                          (flags[3] != '1' || plain[kBehaviorValue]);
    for (std::size_t i = 0; i < values.size(); ++i) {
      *out++ = ',';
      out = plain[i] ? CopyPlainCsvField(out, values[i]) : WriteCsvField(out, values[i]);
    }
    return std::copy(kLineEnd.begin(), kLineEnd.end(), out);
  }
};

}  // namespace

// A row is built straight in the file's buffer; one too long for it (an ID
// of many thousand characters) is built aside and copied in pieces.
void ReviewFileWriter::Add(const ReviewRecord& record) {
  reason_.clear();
  AppendReason(reason_, *record.codes);
  const RowFields fields(record, reason_);
  const std::size_t room = fields.Room();
  if (room <= file_.BlockSize()) {
    char* const start = file_.Reserve(room);
    file_.Commit(static_cast<std::size_t>(fields.Write(start, record.number, record.codes->flags) - start));
  } else {
    row_.resize(room);
    row_.resize(static_cast<std::size_t>(fields.Write(row_.data(), record.number, record.codes->flags) - row_.data()));
    Put(row_);
  }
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
