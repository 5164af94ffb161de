// CsvColumns: which column of a delimited file plays which part in a run,
// chosen by the names in its header row.
//
// Every part has a name: the one the user gives, or else its NAACCR item name
// (below). Names are matched without regard to the letter case of ASCII
// letters and to blanks around them.
//
// - The ICD-O-2 site and histology columns must be in the header.
// - The ICD-O-2 behavior column may be left out when the histology carries
//   the behavior ("8140/3"); a behavior column that is the histology column
//   itself counts as left out.
// - The ICD-O-3 histology and behavior columns are written; one that the
//   header lacks is appended at the end of every row. Both may name the same
//   column, which then receives the combined form "8140/3".
// - The flags column is written only when named; the converted mark only when
//   named or when the header holds icdO3ConversionFlag (and not switched off).
//   A named one that the header lacks is appended.
// - Up to two columns name a record in messages and in the review list.
//
// PlanCsvColumns raises CsvError when a named column (other than a written
// one) is not in the header, a needed name appears twice in the header, the
// site and histology or behavior are the same column, a written part is a
// column the run reads (site, histology, behavior, either identification),
// or two written parts would share one column.
#ifndef ICD_FORMATS_CSV_CSVCOLUMNS_H
#define ICD_FORMATS_CSV_CSVCOLUMNS_H

#include <cstddef>
#include <string>
#include <vector>

// The names the user gives; an empty name means "not given".
struct CsvColumnNames {
  std::string site, histology, behavior;
  std::string newHistology, newBehavior, flags, conversion;
  std::string firstId, secondId;
};

// The NAACCR item names used for the parts the user does not name.
struct NaaccrColumnName {
  std::string CsvColumnNames::*part;
  const char* name;
};
inline constexpr NaaccrColumnName kNaaccrColumnNames[] = {
    {&CsvColumnNames::site, "primarySite"},
    {&CsvColumnNames::histology, "histologyIcdO2"},
    {&CsvColumnNames::behavior, "behaviorIcdO2"},
    {&CsvColumnNames::newHistology, "histologicTypeIcdO3"},
    {&CsvColumnNames::newBehavior, "behaviorCodeIcdO3"},
    {&CsvColumnNames::conversion, "icdO3ConversionFlag"},
    {&CsvColumnNames::firstId, "patientIdNumber"},
    {&CsvColumnNames::secondId, "tumorRecordNumber"},
};

struct CsvColumnPlan {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // 0-based columns; those at or past the header's field count are appended.
  std::size_t site = kNone, histology = kNone, behavior = kNone;
  std::size_t newHistology = kNone, newBehavior = kNone, flags = kNone, conversion = kNone;
  std::size_t firstId = kNone, secondId = kNone;
  std::size_t headerFields = 0;
  std::vector<std::string> appended;  // the names added to the header, in column order

  bool Combined() const { return newHistology == newBehavior; }
};

// The name a part goes by: the one given (without surrounding blanks), else its
// NAACCR item name, else the empty text.
std::string CsvColumnName(const CsvColumnNames& names, std::string CsvColumnNames::*part);

// header: the values of the header row's fields. conversionMark false leaves
// the converted mark out even when it is named.
CsvColumnPlan PlanCsvColumns(const std::vector<std::string>& header, const CsvColumnNames& names,
                             bool conversionMark = true);

#endif  // ICD_FORMATS_CSV_CSVCOLUMNS_H
