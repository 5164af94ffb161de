// A table's columns chosen by their names as a delimited-text run chooses its
// header's; and the records a run marks as converted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/IcdConvert.h"

namespace {

using Names = std::vector<std::string>;

TEST(PlanTableColumns, NaaccrNamesByDefaultAndWrittenColumnsAppended) {
  // Header names match whatever their case and surrounding blanks, so " PRIMARYSITE " is found at
  // index 1.
  const icd::TableColumns columns =
      icd::PlanTableColumns({"id", " PRIMARYSITE ", "histologyIcdO2", "icdO3ConversionFlag"}, {});
  EXPECT_EQ(columns.problem, "");
  EXPECT_EQ(columns.site, 1u);
  EXPECT_EQ(columns.histology, 2u);
  EXPECT_EQ(columns.behavior, icd::TableColumns::kNone);  // the histology carries it
  // Columns the header lacks are numbered on from its end: four names take 0 to 3, so the two
  // appended ones get 4 and 5.
  EXPECT_EQ(columns.icdO3Histology, 4u);
  EXPECT_EQ(columns.icdO3Behavior, 5u);
  EXPECT_EQ(columns.flags, icd::TableColumns::kNone);
  EXPECT_EQ(columns.conversion, 3u);
  EXPECT_EQ(columns.appended, (Names{"histologicTypeIcdO3", "behaviorCodeIcdO3"}));
  EXPECT_FALSE(columns.Combined());
  // With the third argument false the conversion column stays unset, although the header has one.
  EXPECT_EQ(icd::PlanTableColumns({"primarySite", "histologyIcdO2", "icdO3ConversionFlag"}, {}, false).conversion,
            icd::TableColumns::kNone);
}

TEST(PlanTableColumns, NamesGivenAndOneColumnForBoth) {
  icd::TableColumnNames given;
  given.site = "Site";
  given.histology = "Morph";
  // One name for both codes makes a single combined column. It is appended once, at index 2 after
  // the two existing names, and the flags follow at 3.
  given.icdO3Histology = given.icdO3Behavior = "ICDO3";
  given.flags = "flags";
  const icd::TableColumns columns = icd::PlanTableColumns({"site", "morph"}, given);
  EXPECT_EQ(columns.problem, "");
  EXPECT_TRUE(columns.Combined());
  EXPECT_EQ(columns.icdO3Histology, 2u);
  EXPECT_EQ(columns.flags, 3u);
  EXPECT_EQ(columns.appended, (Names{"ICDO3", "flags"}));
}

TEST(PlanTableColumns, RefusalsAreTheRunsOwn) {
  struct Case {
    Names names;
    std::string flags;
    const char* problem;
  };
  // Problem texts count columns from 1, unlike the indexes in the plan. The second case shows that
  // names differing only in case are duplicates; the third, that the record identification is
  // recognised by its default name and so protected from being overwritten.
  const Case cases[] = {
      {{"site", "histologyIcdO2"}, "",
       "no column is named for the ICD-O-2 site, and the header has no column \"primarySite\"; the header's columns "
       "are \"site\" and \"histologyIcdO2\""},
      {{"primarySite", "histologyIcdO2", "primarysite"}, "",
       "the header holds the column \"primarySite\" twice (columns 1 and 3)"},
      {{"primarySite", "histologyIcdO2", "patientIdNumber"}, "patientIdNumber",
       "the conversion flags would be written over the column \"patientIdNumber\", which the run reads as the "
       "record identification"},
  };
  for (const Case& c : cases) {
    icd::TableColumnNames given;
    given.flags = c.flags;
    EXPECT_EQ(icd::PlanTableColumns(c.names, given).problem, c.problem);
  }
}

// Two conditions must hold: the record was recoded, and the resulting histology is not 9999. Each
// false case below breaks one of them.
TEST(MarkedConverted, RecodedToAHistologyOtherThan9999) {
  icd::RecordConverter converter;
  EXPECT_TRUE(icd::MarkedConverted(converter.Convert("C509", "8140", "3")));
  EXPECT_FALSE(icd::MarkedConverted(converter.Convert("D500", "8140", "3")));  // recoded to 9999
  EXPECT_FALSE(icd::MarkedConverted(converter.Convert("C509", "", "")));      // no ICD-O-2 code
  // The last argument asks for only-if-blank, so the existing 8500 stays and nothing is recoded.
  EXPECT_FALSE(icd::MarkedConverted(converter.Convert("C509", "8140", "3", "8500", true)));  // kept
}

}  // namespace
