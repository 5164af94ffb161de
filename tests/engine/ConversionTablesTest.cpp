/*
 * Pins sampled rows of the lookup tables behind the conversion, so that a changed row fails here
 * by its code. Lookups take a numeric histology code, plus a key and behavior for the scanned
 * table, and a missing row is a null pointer or an all-nines row, depending on the table.
 */
#include "engine/ConversionTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Morph1Table, StatusOfSampleCodes) {
  const std::pair<int, char> cases[] = {{8000, 'V'}, {8005, 'X'}, {8960, 'O'}, {8961, 'X'},
                                        {9499, 'X'}, {8510, 'V'}, {8930, 'H'}, {9491, 'V'}};
  for (auto [code, status] : cases) EXPECT_EQ(Morph1Status(code), status) << code;
}

TEST(Morph1ConvTable, ScanTakesFirstRowByKeyOrBehavior) {
  EXPECT_EQ(FindMorph1ConvRow(8580, 'A', '1'), nullptr);
  // A row reads as old histology, key, new histology, new behavior and review digit: 85801858012
  // turns 8580/1 into 8580/1 with review 2.
  EXPECT_EQ(std::string(FindMorph1ConvRow(8580, ' ', '1')), "85801858012");
  EXPECT_EQ(FindMorph1ConvRow(9134, 'A', '1'), nullptr);
  EXPECT_EQ(std::string(FindMorph1ConvRow(9134, '1', '0')), "91341913330");
  EXPECT_EQ(std::string(FindMorph1ConvRow(8511, 'A', '3')), "8511A8345A0");
  EXPECT_EQ(FindMorph1ConvRow(8000, ' ', '0'), nullptr);
  EXPECT_EQ(std::string(Morph1ConvTable.front()), "81200812011");
}

TEST(HandByBehTable, ListsExpectedBehaviors) {
  EXPECT_EQ(FindHandByBehRow(8000), nullptr);
  ASSERT_NE(FindHandByBehRow(8890), nullptr);
  EXPECT_EQ(FindHandByBehRow(8890)->behaviors, "03");
}

TEST(Morph2Table, RowsAndEntries) {
  const std::string invalid = "999999999999999999999999999999X";
  EXPECT_EQ(std::string(Morph2RowOf(9508).data()), invalid);
  EXPECT_EQ(std::string(Morph2RowOf(9999).data()), invalid);
  EXPECT_EQ(std::string(Morph2RowOf(9500).data()), "950009500195002950039500695009V");
  // Six five-character entries and a status. Behavior 0 takes the first entry, 91501, so 9536/0
  // becomes 9150/1.
  EXPECT_EQ(std::string(Morph2RowOf(9536).data()), "915019150191502915039150691509V");
  EXPECT_EQ(std::string(Morph2RowOf(9981).data()), "998009980399802998039980699809O");
  EXPECT_EQ(std::string(Morph2RowOf(9960).data()), "996009960399602996039960699609" "1");
  EXPECT_EQ(Morph2EntryIndex('6'), 4);
  EXPECT_EQ(Morph2EntryIndex('9'), 5);
  EXPECT_EQ(Morph2EntryIndex('4'), -1);
}

}  // namespace
