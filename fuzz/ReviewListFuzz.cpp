// The review list, written and read back. The fuzz data draws rows of
// arbitrary values (identification fields of any bytes: commas, quotes, line
// breaks, NULs, bytes that are not UTF-8; codes of any bytes; flags of any
// characters), which the review file writer writes as a run would; then the
// list is read back with a block size drawn down to one byte, so rows cross
// the reader's blocks everywhere. Checked:
// - the list has exactly the rows written, and each cell reads back as the
//   value its field was written as (the field on its own, read as a CSV row);
// - each row's reason kinds are those of its flags;
// - sorting by any column keeps every row once, and saving what is shown
//   writes a file that reads back as a list of the same rows.
// The last bytes of the data also go to the reader as a file of their own,
// which it must open or refuse without harm.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "review/CsvField.h"
#include "review/ReviewColumns.h"
#include "review/ReviewFileWriter.h"
#include "review/ReviewListView.h"
#include "review/ReviewReason.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ReviewListFuzz: %s\n", what);
  std::abort();
}

struct Row {
  std::string id, id2;
  RecordCodes codes;
};

// A text of at most `room` bytes copied into a code buffer, as a record's
// field copied into the run's working texts would be (a NUL ends it early).
void DrawCode(FuzzedDataProvider& data, char* code, std::size_t room) {
  const std::string text = data.ConsumeRandomLengthString(room);
  std::memset(code, 0, room + 1);
  std::memcpy(code, text.data(), text.size());
}

// How a value reads back: its field written on its own, then read as a row.
std::string ReadBack(std::string_view value) {
  std::string field;
  AppendCsvField(field, value);
  std::vector<std::string> fields;
  SplitCsvRow(field, fields);
  if (fields.size() != 1) Fail("a field written on its own reads back as several");
  return fields[0];
}

void CheckRows(review::ReviewList& list, const std::vector<Row>& rows) {
  if (list.RowCount() != rows.size()) Fail("the list has another number of rows than were written");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RecordCodes& c = rows[i].codes;
    const std::string expected[] = {std::to_string(i + 1), ReadBack(rows[i].id), ReadBack(rows[i].id2),
                                    ReadBack(c.site), ReadBack(c.histology), ReadBack(c.behavior),
                                    ReadBack(c.newHistology), ReadBack(c.newBehavior)};
    for (int column = 0; column < 8; ++column)
      if (list.Cell(i, column) != expected[column]) Fail("a cell does not read back as written");
    const char* f = c.flags;
    if (list.Kinds(i) != review::ReasonKinds(f[0], f[1], f[2], f[3])) Fail("reason kinds differ from the flags");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::string path = fuzzfiles::Path("review.csv");
  const std::size_t blockSize = data.ConsumeIntegralInRange<std::size_t>(1, 4096);
  std::vector<Row> rows(data.ConsumeIntegralInRange<std::size_t>(0, 40));
  {
    review::ReviewFileWriter writer(path);
    writer.Begin(path.c_str());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      Row& row = rows[i];
      row.id = data.ConsumeRandomLengthString(24);
      row.id2 = data.ConsumeRandomLengthString(8);
      DrawCode(data, row.codes.site, 4);
      DrawCode(data, row.codes.histology, 4);
      DrawCode(data, row.codes.behavior, 1);
      DrawCode(data, row.codes.newHistology, 4);
      DrawCode(data, row.codes.newBehavior, 1);
      for (int k = 0; k < 4; ++k) row.codes.flags[k] = data.ConsumeBool() ? '1' : data.ConsumeIntegral<char>();
      row.codes.flags[4] = '\0';
      writer.Add({static_cast<std::int64_t>(i + 1), {row.id, row.id2}, &row.codes});
    }
    writer.End();
    if (writer.Listed() != static_cast<std::int64_t>(rows.size())) Fail("the writer lost rows");
  }

  review::ReviewList list(blockSize);
  std::string error;
  if (!list.Open(path, error)) Fail("a list the writer wrote is refused");
  CheckRows(list, rows);

  review::ReviewListView view(list);
  view.SortBy(data.ConsumeIntegralInRange<int>(-1, review::kColumnCount - 1), data.ConsumeBool());
  std::vector<std::size_t> seen;
  for (std::size_t i = 0; i < view.RowCount(); ++i) seen.push_back(view.FileRow(i));
  std::sort(seen.begin(), seen.end());
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (seen[i] != i) Fail("a sort lost or repeated a row");
  const std::string saved = fuzzfiles::Path("saved.csv");
  if (!view.SaveAs(saved, error)) Fail("saving the list failed");
  review::ReviewList again(blockSize);
  if (!again.Open(saved, error) || again.RowCount() != rows.size()) Fail("a saved list does not read back whole");

  const std::string rest = data.ConsumeRemainingBytesAsString();  // any bytes at all
  fuzzfiles::Put(path, rest);
  review::ReviewList other(blockSize);
  if (other.Open(path, error))
    for (std::size_t i = 0; i < other.RowCount(); ++i)
      for (int column = 0; column < review::kColumnCount; ++column) other.Cell(i, column);
  return 0;
}
