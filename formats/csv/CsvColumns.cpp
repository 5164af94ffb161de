#include "formats/csv/CsvColumns.h"

#include <algorithm>
#include <string_view>

#include "formats/csv/CsvError.h"
#include "formats/csv/CsvText.h"

namespace {

struct Part {
  std::string CsvColumnNames::*name;
  std::size_t CsvColumnPlan::*column;
  const char* label;      // how messages call the part
  bool written;           // the run writes the column (else it reads it)
  bool required;          // a read part that must be found
  bool defaultAppended;   // a written part whose NAACCR name is appended when missing
};

constexpr Part kParts[] = {
    {&CsvColumnNames::site, &CsvColumnPlan::site, "ICD-O-2 site", false, true, false},
    {&CsvColumnNames::histology, &CsvColumnPlan::histology, "ICD-O-2 histology", false, true, false},
    {&CsvColumnNames::behavior, &CsvColumnPlan::behavior, "ICD-O-2 behavior", false, false, false},
    {&CsvColumnNames::firstId, &CsvColumnPlan::firstId, "record identification", false, false, false},
    {&CsvColumnNames::secondId, &CsvColumnPlan::secondId, "second record identification", false, false, false},
    {&CsvColumnNames::newHistology, &CsvColumnPlan::newHistology, "ICD-O-3 histology", true, false, true},
    {&CsvColumnNames::newBehavior, &CsvColumnPlan::newBehavior, "ICD-O-3 behavior", true, false, true},
    {&CsvColumnNames::flags, &CsvColumnPlan::flags, "conversion flags", true, false, false},
    {&CsvColumnNames::conversion, &CsvColumnPlan::conversion, "converted mark", true, false, false},
};

const char* NaaccrNameOf(std::string CsvColumnNames::*part) {
  for (const NaaccrColumnName& known : kNaaccrColumnNames)
    if (known.part == part) return known.name;
  return nullptr;
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The column of name in the header, or kNone; a name found twice is refused,
// since either column could be the one meant.
std::size_t FindInHeader(const std::vector<std::string>& header, std::string_view name) {
  std::size_t found = CsvColumnPlan::kNone;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (!SameName(header[i], name)) continue;
    if (found != CsvColumnPlan::kNone)
      throw CsvError("the header holds the column " + Quoted(TrimBlanks(name)) + " twice (columns " +
                     std::to_string(found + 1) + " and " + std::to_string(i + 1) + ")");
    found = i;
  }
  return found;
}

// The most header names a message lists; a longer header ends the list
// with how many more there are.
constexpr std::size_t kNamesListed = 40;

// "; the header's columns are "a", "b" and "c"", so that a misspelt name
// can be told from the right one without opening the file.
std::string HeaderNames(const std::vector<std::string>& header) {
  std::string list = "; the header's columns are ";
  const std::size_t listed = std::min(header.size(), kNamesListed);
  for (std::size_t i = 0; i < listed; ++i) {
    if (i > 0) list += i + 1 == listed && listed == header.size() ? " and " : ", ";
    list += Quoted(TrimBlanks(header[i]));
  }
  if (listed < header.size()) list += " and " + std::to_string(header.size() - listed) + " more";
  return list;
}

// The column of an appended name: one already appended under the same name is shared.
std::size_t Append(CsvColumnPlan& plan, std::string_view name) {
  for (std::size_t i = 0; i < plan.appended.size(); ++i)
    if (SameName(plan.appended[i], name)) return plan.headerFields + i;
  plan.appended.emplace_back(TrimBlanks(name));
  return plan.headerFields + plan.appended.size() - 1;
}

std::string ColumnName(const std::vector<std::string>& header, const CsvColumnPlan& plan, std::size_t column) {
  return Quoted(TrimBlanks(column < header.size() ? header[column] : plan.appended[column - header.size()]));
}

void CheckDistinct(const std::vector<std::string>& header, const CsvColumnPlan& plan, const Part& a,
                   const Part& b) {
  const std::size_t column = plan.*a.column;
  if (column == CsvColumnPlan::kNone || column != plan.*b.column) return;
  throw CsvError(std::string("the ") + a.label + " and the " + b.label + " would be the same column " +
                 ColumnName(header, plan, column));
}

// A written part must not be a column the run reads: the run would write
// over the very values it reads (the IDs of every record, say).
void CheckNotRead(const std::vector<std::string>& header, const CsvColumnPlan& plan, const Part& written,
                  const Part& read) {
  const std::size_t column = plan.*written.column;
  if (column == CsvColumnPlan::kNone || column != plan.*read.column) return;
  throw CsvError(std::string("the ") + written.label + " would be written over the column " +
                 ColumnName(header, plan, column) + ", which the run reads as the " + read.label);
}

}  // namespace

std::string CsvColumnName(const CsvColumnNames& names, std::string CsvColumnNames::*part) {
  const std::string_view given = TrimBlanks(names.*part);
  if (!given.empty()) return std::string(given);
  const char* naaccr = NaaccrNameOf(part);
  return naaccr != nullptr ? naaccr : "";
}

CsvColumnPlan PlanCsvColumns(const std::vector<std::string>& header, const CsvColumnNames& names,
                             bool conversionMark) {
  CsvColumnPlan plan;
  plan.headerFields = header.size();
  for (const Part& part : kParts) {
    if (part.column == &CsvColumnPlan::conversion && !conversionMark) continue;
    const std::string_view given = TrimBlanks(names.*part.name);
    const char* naaccr = NaaccrNameOf(part.name);
    if (given.empty() && naaccr == nullptr) continue;
    const std::string_view name = given.empty() ? std::string_view(naaccr) : given;
    const std::size_t found = FindInHeader(header, name);
    if (found != CsvColumnPlan::kNone) {
      plan.*part.column = found;
    } else if (part.written && (!given.empty() || part.defaultAppended)) {
      plan.*part.column = Append(plan, name);
    } else if (!given.empty() && !part.written) {
      throw CsvError("the header has no column " + Quoted(name) + " (the " + part.label + " column)" +
                     HeaderNames(header));
    } else if (part.required) {
      throw CsvError(std::string("no column is named for the ") + part.label + ", and the header has no column " +
                     Quoted(name) + HeaderNames(header));
    }
  }

  const Part& site = kParts[0];
  const Part& histology = kParts[1];
  const Part& behavior = kParts[2];
  CheckDistinct(header, plan, site, histology);
  CheckDistinct(header, plan, site, behavior);
  for (const Part& written : kParts)
    for (const Part& read : kParts)
      if (written.written && !read.written) CheckNotRead(header, plan, written, read);
  if (plan.behavior == plan.histology) plan.behavior = CsvColumnPlan::kNone;  // the histology carries it
  const Part* written[] = {&kParts[5], &kParts[6], &kParts[7], &kParts[8]};
  for (std::size_t i = 0; i < std::size(written); ++i)
    for (std::size_t j = i + 1; j < std::size(written); ++j)
      if (i != 0 || j != 1) CheckDistinct(header, plan, *written[i], *written[j]);
  return plan;
}
