// The four constant tables that hold all knowledge of ICD-O-2 histology codes
// and their ICD-O-3 counterparts, and their four lookups.
//
// The tables are built at compile time from a compact description (lists of
// codes and ranges, written as in the classification's conversion notes) and
// live in read-only storage; nothing at run time can change them. The
// invariants the engine relies on are checked by static_assert in
// ConversionTables.cpp, so a wrong edit here does not compile.
#ifndef ICD_ENGINE_CONVERSIONTABLES_H
#define ICD_ENGINE_CONVERSIONTABLES_H

#include <array>
#include <cstddef>
#include <string_view>

namespace conversion_tables {

// ---- compile-time helpers -------------------------------------------------

// Calls visit(code) for every code of a list such as "8000-8004, 8010".
template <typename Visit>
constexpr void ForEachCode(std::string_view list, Visit visit) {
  std::size_t i = 0;
  auto number = [&]() {
    while (i < list.size() && (list[i] < '0' || list[i] > '9')) ++i;
    int value = 0;
    while (i < list.size() && list[i] >= '0' && list[i] <= '9') value = value * 10 + (list[i++] - '0');
    return value;
  };
  while (i < list.size()) {
    int first = number();
    if (i == list.size() && first == 0) break;
    int last = first;
    if (i < list.size() && list[i] == '-') last = number();
    for (int code = first; code <= last; ++code) visit(code);
    while (i < list.size() && list[i] == ' ') ++i;
  }
}

// Writes the four decimal digits of code to out[0..3].
constexpr void PutCode(char* out, int code) {
  for (int k = 3; k >= 0; --k, code /= 10) out[k] = static_cast<char>('0' + code % 10);
}

}  // namespace conversion_tables

// ---- Morph1Table: status of each histology code 8000-9499 -----------------
//
// "X" not an ICD-O-2 code; "V" valid, codes kept; "H" kept, review 1; "O" kept,
// review 2; "B" kept, review 2 unless HandByBehTable lists the behavior; "A"
// converted through Morph1ConvTable for every behavior; a digit: converted
// through Morph1ConvTable when the behavior is that digit.

inline constexpr int kMorph1First = 8000;
inline constexpr int kMorph1Last = 9499;

inline constexpr std::string_view kMorph1ValidCodes =
    "8000-8004, 8010-8012, 8020-8022, 8030-8034, 8040-8045, 8050-8053, 8060, 8070-8077, 8080-8082, "
    "8090-8096, 8100-8102, 8110, 8120-8124, 8130, 8140-8147, 8150-8155, 8160-8162, 8170-8171, 8180, "
    "8190-8191, 8200-8202, 8210-8211, 8220-8221, 8230-8231, 8240-8241, 8243-8248, 8250-8251, "
    "8260-8263, 8270-8271, 8280-8281, 8290, 8300, 8310-8315, 8320-8324, 8330-8334, 8340, 8350, "
    "8360-8361, 8370-8375, 8380-8381, 8390, 8400-8408, 8410, 8420, 8430, 8440-8442, 8450-8452, "
    "8460-8462, 8470-8473, 8480-8481, 8490, 8500-8506, 8510-8512, 8520-8522, 8530, 8540-8543, 8550, "
    "8560-8562, 8570-8573, 8580, 8590, 8600-8602, 8610, 8620-8623, 8630-8632, 8640-8641, 8650, "
    "8660, 8670-8671, 8680-8683, 8690-8693, 8700, 8710-8713, 8720-8727, 8730, 8740-8745, 8750, "
    "8760-8761, 8770-8774, 8780, 8790, 8800-8804, 8810-8814, 8820-8824, 8830, 8832-8833, 8840-8841, "
    "8850-8858, 8860-8861, 8870, 8880-8881, 8890-8897, 8900-8904, 8910, 8920, 8930-8933, 8940-8941, "
    "8950-8951, 8960, 8963-8964, 8970-8972, 8980-8982, 8990-8991, 9000, 9010-9016, 9020, 9030, "
    "9040-9044, 9050-9055, 9060-9064, 9070-9073, 9080-9085, 9090-9091, 9100-9104, 9110, 9120-9126, "
    "9130-9134, 9140-9142, 9150, 9160-9161, 9170-9175, 9180-9185, 9190-9191, 9200, 9210, 9220-9221, "
    "9230-9231, 9240-9241, 9250-9251, 9260-9262, 9270-9275, 9280-9282, 9290, 9300-9302, 9310-9312, "
    "9320-9322, 9330, 9340, 9350, 9360-9364, 9370, 9380-9384, 9390-9394, 9400-9401, 9410-9411, "
    "9420-9424, 9430, 9440-9443, 9450-9451, 9460, 9470-9473, 9480-9481, 9490-9491";

struct Morph1StatusGroup {
  char status;
  std::string_view codes;
};

// Valid codes whose status is not "V".
inline constexpr Morph1StatusGroup kMorph1StatusGroups[] = {
    {'B', "8050, 8170, 8250, 8330, 8380, 8461, 8480, 8631, 8742, 8811, 8832, 8850, 8894, 9100, "
          "9130, 9180, 9220, 9270, 9380"},
    {'H', "8803, 8930"},
    {'O', "8312, 8440, 8471, 8520, 8590, 8810, 8830, 8900, 8960, 8972, 8980, 8982, 9010, 9064, "
          "9350, 9370, 9470"},
    {'A', "8511, 8580, 8724, 9126, 9134, 9190, 9422, 9443, 9481"},
    {'0', "8120, 8152, 8400, 8402, 8640, 8890, 9490"},
    {'1', "8241, 8261, 8361, 8720, 8823, 8931, 9080, 9393"},
    {'3', "8442, 8451, 8462, 8472, 8473, 8726, 9421"},
};

constexpr std::array<char, kMorph1Last - kMorph1First + 1> BuildMorph1Table() {
  std::array<char, kMorph1Last - kMorph1First + 1> table{};
  for (char& status : table) status = 'X';
  conversion_tables::ForEachCode(kMorph1ValidCodes, [&](int code) { table[code - kMorph1First] = 'V'; });
  for (const Morph1StatusGroup& group : kMorph1StatusGroups)
    conversion_tables::ForEachCode(group.codes, [&](int code) { table[code - kMorph1First] = group.status; });
  return table;
}

inline constexpr std::array<char, kMorph1Last - kMorph1First + 1> Morph1Table = BuildMorph1Table();

// ---- Morph1ConvTable: 47 conversion rows for codes 8000-9499 ---------------
//
// Each row: characters 1-4 ICD-O-2 histology; 5 key (behavior digit, or "A"
// for every behavior); 6-9 ICD-O-3 histology; 10 ICD-O-3 behavior ("A": the
// ICD-O-2 behavior passes through); 11 hand-review code. Scanned in order.

inline constexpr std::array<std::string_view, 47> Morph1ConvTable = {
    "81200812011", "81520815210", "82411824010", "82611826100", "83611836100", "84000840001",
    "84020840201", "84423844210", "84513845110", "84623846210", "84723847210", "84733847310",
    "8511A8345A0", "85800858001", "85801858012", "85802858020", "85803858031", "85806858062",
    "85809858092", "86400864010", "87201872112", "8724A9160A0", "87263872631", "88231882300",
    "88320883201", "88900889001", "89311893130", "90801908011", "9126A9125A0", "91340913300",
    "91341913330", "91342913320", "91343913330", "91346913360", "91349913390", "9190A9192A1",
    "93931939330", "94213942110", "94220942100", "94221942110", "94222942120", "94223942110",
    "94226942160", "94229942190", "9443A9423A0", "9481A9441A0", "94900949001",
};

// ---- HandByBehTable: expected behaviors of 24 codes ------------------------
//
// A behavior not listed for its code sets hand-review code "2".

struct HandByBehRow {
  int histology;
  std::string_view behaviors;
};

inline constexpr std::array<HandByBehRow, 24> HandByBehTable = {{
    {8050, "02"}, {8170, "0"},  {8250, "1"},  {8330, "0"},  {8380, "0"},  {8400, "01"},
    {8461, "03"}, {8480, "06"}, {8631, "0"},  {8640, "03"}, {8720, "2"},  {8726, "03"},
    {8742, "2"},  {8811, "3"},  {8832, "3"},  {8850, "3"},  {8890, "03"}, {8894, "3"},
    {9100, "01"}, {9130, "03"}, {9180, "0"},  {9220, "01"}, {9270, "03"}, {9380, "3"},
}};

// ---- Morph2Table: one row per histology code 9500-9999 ---------------------
//
// A row is six 5-character entries (ICD-O-3 histology + behavior) serving the
// ICD-O-2 behaviors 0, 1, 2, 3, 6, 9 in that order, then a marker: "X" not an
// ICD-O-2 code (all entries "99999"); "V" no review; "O" review 2; "B" review 2
// for the behaviors the engine names; "H" review 1; a digit: review 1 when the
// behavior is that digit.

inline constexpr int kMorph2First = 9500;
inline constexpr int kMorph2Last = 9999;
inline constexpr int kMorph2RowLength = 31;
inline constexpr std::string_view kMorph2Behaviors = "012369";

inline constexpr std::string_view kMorph2ValidCodes =
    "9500-9507, 9510-9512, 9520-9523, 9530-9541, 9550, 9560-9562, 9570, 9580-9581, 9590-9595, 9650, "
    "9652-9655, 9657-9667, 9670-9677, 9680-9688, 9690-9698, 9700-9717, 9720, 9722-9723, 9731-9732, "
    "9740-9741, 9760-9768, 9800-9804, 9820-9828, 9830, 9840-9842, 9850, 9860-9864, 9866-9868, "
    "9870-9874, 9880, 9890-9894, 9900, 9910, 9930-9932, 9940-9941, 9950, 9960-9962, 9970, "
    "9980-9984, 9989";

struct Morph2Remap {
  std::string_view codes;
  int histology;
};

// Codes whose entries carry another ICD-O-3 histology.
inline constexpr Morph2Remap kMorph2Remaps[] = {
    {"9536", 9150}, {"9594", 9590}, {"9592, 9593, 9595, 9672, 9686, 9694", 9591},
    {"9657, 9658", 9651}, {"9660", 9659}, {"9666", 9665}, {"9674, 9677", 9673}, {"9676", 9675},
    {"9681, 9682, 9683, 9688, 9712", 9680}, {"9692", 9690}, {"9696", 9695}, {"9693, 9697", 9698},
    {"9710, 9711, 9715", 9699}, {"9703, 9704, 9706, 9707", 9702}, {"9713", 9719}, {"9685", 9727},
    {"9830", 9733}, {"9900", 9742}, {"9720", 9750}, {"9722", 9754}, {"9723", 9755}, {"9763", 9762},
    {"9802, 9803, 9804", 9800}, {"9822, 9824, 9850", 9820}, {"9825", 9832}, {"9821, 9828", 9835},
    {"9841", 9840}, {"9862, 9864, 9880, 9890, 9892, 9893, 9894", 9860}, {"9932", 9931},
    {"9941", 9940}, {"9868", 9945}, {"9842", 9950}, {"9981", 9980},
};

struct Morph2BehaviorChange {
  std::string_view codes;
  char fromBehavior;
  char toBehavior;
};

// Entries whose ICD-O-3 behavior differs from the ICD-O-2 behavior.
inline constexpr Morph2BehaviorChange kMorph2BehaviorChanges[] = {
    {"9506, 9536", '0', '1'},
    {"9538, 9950, 9960, 9961, 9962, 9980, 9981, 9982, 9983, 9984, 9989", '1', '3'},
};

struct Morph2MarkerGroup {
  char marker;
  std::string_view codes;
};

// Valid codes whose marker is not "V".
inline constexpr Morph2MarkerGroup kMorph2MarkerGroups[] = {
    {'O', "9505, 9510, 9570, 9590, 9680, 9685, 9702, 9717, 9720, 9800, 9801, 9803, 9821, 9825, "
          "9861, 9863, 9868, 9980, 9981, 9989"},
    {'B', "9540, 9580, 9760"},
    {'H', "9731"},
    {'1', "9960"},
};

using Morph2Row = std::array<char, kMorph2RowLength + 1>;  // NUL-terminated

constexpr std::array<Morph2Row, kMorph2Last - kMorph2First + 1> BuildMorph2Table() {
  using conversion_tables::ForEachCode;
  using conversion_tables::PutCode;
  std::array<Morph2Row, kMorph2Last - kMorph2First + 1> table{};
  for (Morph2Row& row : table) {
    for (int k = 0; k < kMorph2RowLength - 1; ++k) row[k] = '9';
    row[kMorph2RowLength - 1] = 'X';
    row[kMorph2RowLength] = '\0';
  }
  auto setHistology = [&](int code, int histology) {
    for (int entry = 0; entry < 6; ++entry) PutCode(&table[code - kMorph2First][entry * 5], histology);
  };
  ForEachCode(kMorph2ValidCodes, [&](int code) {
    Morph2Row& row = table[code - kMorph2First];
    setHistology(code, code);
    for (int entry = 0; entry < 6; ++entry) row[entry * 5 + 4] = kMorph2Behaviors[entry];
    row[kMorph2RowLength - 1] = 'V';
  });
  for (const Morph2Remap& remap : kMorph2Remaps)
    ForEachCode(remap.codes, [&](int code) { setHistology(code, remap.histology); });
  for (const Morph2BehaviorChange& change : kMorph2BehaviorChanges) {
    const int entry = static_cast<int>(kMorph2Behaviors.find(change.fromBehavior));
    ForEachCode(change.codes, [&](int code) { table[code - kMorph2First][entry * 5 + 4] = change.toBehavior; });
  }
  for (const Morph2MarkerGroup& group : kMorph2MarkerGroups)
    ForEachCode(group.codes, [&](int code) { table[code - kMorph2First][kMorph2RowLength - 1] = group.marker; });
  return table;
}

inline constexpr std::array<Morph2Row, kMorph2Last - kMorph2First + 1> Morph2Table = BuildMorph2Table();

// ---- lookups ---------------------------------------------------------------

// Status of a code, kMorph1First <= histology <= kMorph1Last.
constexpr char Morph1Status(int histology) { return Morph1Table[histology - kMorph1First]; }

// First Morph1ConvTable row for the 4-digit text of histology whose key equals
// key, or, when key is the blank ' ', whose key equals behavior. Null when
// no row matches.
constexpr const char* FindMorph1ConvRow(int histology, char key, char behavior) {
  char code[4] = {};
  conversion_tables::PutCode(code, histology);
  for (std::string_view row : Morph1ConvTable) {
    if (row.substr(0, 4) != std::string_view(code, 4)) continue;
    if (row[4] == key || (key == ' ' && row[4] == behavior)) return row.data();
  }
  return nullptr;
}

// The behaviors that need no review with histology, or null when the code is
// not listed.
constexpr int HandByBehIndex(int histology) {
  for (std::size_t i = 0; i < HandByBehTable.size(); ++i)
    if (HandByBehTable[i].histology == histology) return static_cast<int>(i);
  return -1;
}

constexpr const HandByBehRow* FindHandByBehRow(int histology) {
  const int index = HandByBehIndex(histology);
  return index < 0 ? nullptr : &HandByBehTable[static_cast<std::size_t>(index)];
}

// The Morph2Table row of a code, kMorph2First <= histology <= kMorph2Last.
constexpr const Morph2Row& Morph2RowOf(int histology) { return Morph2Table[histology - kMorph2First]; }

// Position (0-5) of a behavior's entry in a Morph2Table row, or -1 for a
// behavior that is not an ICD-O-2 behavior.
constexpr int Morph2EntryIndex(char behavior) {
  const std::size_t at = kMorph2Behaviors.find(behavior);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

#endif  // ICD_ENGINE_CONVERSIONTABLES_H
