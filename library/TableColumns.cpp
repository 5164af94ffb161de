// PlanTableColumns: a table's columns chosen as a delimited-text run chooses
// its header's, by the same plan.
#include "formats/csv/CsvColumns.h"
#include "formats/csv/CsvError.h"
#include "library/IcdConvert.h"

namespace icd {

static_assert(TableColumns::kNone == CsvColumnPlan::kNone);

TableColumns PlanTableColumns(const std::vector<std::string>& names, const TableColumnNames& given,
                              bool conversionMark) {
  CsvColumnNames csv;
  csv.site = given.site;
  csv.histology = given.histology;
  csv.behavior = given.behavior;
  csv.newHistology = given.icdO3Histology;
  csv.newBehavior = given.icdO3Behavior;
  csv.flags = given.flags;
  csv.conversion = given.conversion;
  // The ID columns keep their NAACCR names, as in a file: no written part
  // may be one of them.
  TableColumns columns;
  try {
    const CsvColumnPlan plan = PlanCsvColumns(names, csv, conversionMark);
    columns.site = plan.site;
    columns.histology = plan.histology;
    columns.behavior = plan.behavior;
    columns.icdO3Histology = plan.newHistology;
    columns.icdO3Behavior = plan.newBehavior;
    columns.flags = plan.flags;
    columns.conversion = plan.conversion;
    columns.appended = plan.appended;
  } catch (const CsvError& error) {
    columns.problem = error.what();
  }
  return columns;
}

}  // namespace icd
