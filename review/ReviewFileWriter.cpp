#include "review/ReviewFileWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ICDException.h"
#include "review/CsvField.h"
#include "review/ReviewColumns.h"
#include "review/ReviewReason.h"

namespace review {
namespace {

constexpr char kModule[] = "CReviewFile";
constexpr std::string_view kLineEnd = "\r\n";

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

ReviewFileWriter::ReviewFileWriter(std::string name, std::string idTitle, std::string id2Title)
    : name_(std::move(name)), idTitle_(std::move(idTitle)), id2Title_(std::move(id2Title)),
      tails_(std::make_unique<RowTails>()) {}

ReviewFileWriter::~ReviewFileWriter() = default;

void ReviewFileWriter::Begin(const char* path, int descriptor) {
  WithCallPath("Begin()", [&] {
    listed_ = needed_ = 0;
    if (descriptor >= 0)
      file_.OpenDescriptor(descriptor);
    else if (!file_.Open(path) || !file_.Empty())
      ThrowICDException("Review File \"%s\" cannot be written: %s.", kModule, name_.c_str(), file_.Error().c_str());
    row_.clear();
    for (int column = 0; column < kColumnCount; ++column) {
      if (column > 0) row_ += ',';
      AppendCsvField(row_, column == kId ? idTitle_ : column == kId2 ? id2Title_ : kTitles[column]);
    }
    row_ += kLineEnd;
    Put(row_);
  });
}

// The end of a row after its identification: the codes, the four flags and
// the reason, with the line end. It depends on the record's codes alone, and
// registry files repeat the same few combinations, so each is made once and
// kept in a fixed number of slots (the last one made per slot).
struct ReviewFileWriter::RowTails {
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kKeySize = 18;  // site 4, histology 4, behavior 1, ICD-O-3 4 + 1, flags 4

  struct Slot {
    std::array<char, kKeySize> key{};
    bool used = false;
    std::string tail;
  };
  std::vector<Slot> slots = std::vector<Slot>(kSlots);
  std::string reason;
  std::string own;  // the last tail made for one record alone

  static std::size_t SlotOf(const std::array<char, kKeySize>& key) {
    std::uint64_t words[3] = {};
    std::memcpy(words, key.data(), key.size());
    const std::uint64_t mixed = (words[0] * 0x9E3779B97F4A7C15ULL) ^ (words[1] * 0xC2B2AE3D27D4EB4FULL) ^ words[2];
    return static_cast<std::size_t>((mixed ^ (mixed >> 29)) % kSlots);
  }

  // The tail of a record shown by its codes' own texts.
  const std::string& Of(const RecordCodes& codes) {
    std::array<char, kKeySize> key;
    char* k = key.data();
    for (const auto& [text, size] : {std::pair<const char*, std::size_t>{codes.site, 4}, {codes.histology, 4},
                                     {codes.behavior, 1}, {codes.newHistology, 4}, {codes.newBehavior, 1},
                                     {codes.flags, 4}})
      k = std::copy_n(text, size, k);
    Slot& slot = slots[SlotOf(key)];
    if (!slot.used || slot.key != key) {
      slot.key = key;
      slot.used = true;
      Make(codes, nullptr, slot.tail);
    }
    return slot.tail;
  }

  // The tail of a record shown by the texts its format gives: made for it
  // alone when they are not its codes' own.
  const std::string& Of(const RecordCodes& codes, const RecordCodeTexts& texts) {
    if (texts.site == codes.site && texts.histology == codes.histology && texts.behavior == codes.behavior &&
        !texts.behaviorsDiffer)
      return Of(codes);
    Make(codes, &texts, own);
    return own;
  }

  void Make(const RecordCodes& codes, const RecordCodeTexts* given, std::string& tail) {
    reason.clear();
    AppendReason(reason, codes, given);
    const RecordCodeTexts texts = CodeTextsOf(codes, given);
    tail.clear();
    for (std::string_view value : {texts.site, texts.histology, texts.behavior, std::string_view(codes.newHistology),
                                   std::string_view(codes.newBehavior), std::string_view(codes.flags, 1),
                                   std::string_view(codes.flags + 1, 1), std::string_view(codes.flags + 2, 1),
                                   std::string_view(codes.flags + 3, 1), std::string_view(reason)}) {
      tail += ',';
      AppendCsvField(tail, value);
    }
    tail += kLineEnd;
  }
};

// A row is built straight in the file's buffer; one too long for it (an ID
// of many thousand characters) is built aside and copied in pieces.
void ReviewFileWriter::Add(const ReviewRecord& record) {
  ++needed_;
  if (rowLimit_ >= 0 && listed_ >= rowLimit_) return;
  const std::string& tail = record.texts != nullptr ? tails_->Of(*record.codes, *record.texts) : tails_->Of(*record.codes);
  const std::string_view id = record.identity.first, id2 = record.identity.second;
  const std::size_t room = 24 + 2 + CsvFieldRoom(id) + CsvFieldRoom(id2) + tail.size();
  const auto write = [&](char* out) {
    out = std::to_chars(out, out + 24, record.number).ptr;
    *out++ = ',';
    out = IsPlainCsvField(id) ? CopyPlainCsvField(out, id) : WriteCsvField(out, id);
    *out++ = ',';
    out = IsPlainCsvField(id2) ? CopyPlainCsvField(out, id2) : WriteCsvField(out, id2);
    std::memcpy(out, tail.data(), tail.size());
    return out + tail.size();
  };
  if (room <= file_.BlockSize()) {
    char* const start = file_.Reserve(room);
    file_.Commit(static_cast<std::size_t>(write(start) - start));
  } else {
    row_.resize(room);
    row_.resize(static_cast<std::size_t>(write(row_.data()) - row_.data()));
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

void ReviewFileWriter::End() {
  WithCallPath("End()", [&] {
    if (file_.Close()) return;
    const auto written = static_cast<std::int64_t>(file_.UnitsWritten());
    ThrowICDException("%lld of %lld records for review could not be written to the Review File \"%s\": %s.", kModule,
                      static_cast<long long>(listed_ - written), static_cast<long long>(listed_), name_.c_str(),
                      file_.Error().c_str());
  });
}

}  // namespace review
