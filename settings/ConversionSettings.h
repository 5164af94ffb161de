// The eleven values a conversion settings file (".cvt") keeps, and the one table
// that says which key holds which value, in file order, and whether the value is
// read back as text or as a whole number. The window, the command line, the
// reader and the writer all use this table, so a key is spelled in one place.
//
// A second table holds the keys this program adds for its review list (the
// review file and the ID columns of a record), the record format, the
// columns of delimited text (their header names) and the only-if-blank
// option ("1" when on; a file may also say "0"). They are optional: a file
// without them reads as before, and they are written only when set, after the
// eleven, so a file that does not use them keeps its twelve lines, and a
// reader that knows only the eleven keys ignores them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace cvt {

// The only section a settings file holds (stored in the file in brackets).
inline constexpr const char* kSectionName = "Conversion Information";

// The eleven settings in the order of the file.
enum class Field : std::size_t {
  InputFile,
  OutputFile,
  ReportFile,
  SiteCol,
  HistCol,
  BehCol,
  InLength,
  ICD3HistCol,
  ICD3BehCol,
  FlagsCol,
  OutLength,
  // Added keys, after the eleven.
  ReviewFile,
  IdCol,
  IdLength,
  Id2Col,
  Id2Length,
  RecordFormat,
  Separator,
  SiteField,
  HistField,
  BehField,
  ICD3HistField,
  ICD3BehField,
  FlagsField,
  OnlyIfBlank,
};
inline constexpr std::size_t kFieldCount = 11;
inline constexpr std::size_t kAddedFieldCount = 14;

enum class ValueKind { Text, Number };

struct KeyInfo {
  Field field;
  const char* key;
  ValueKind kind;
};

inline constexpr std::array<KeyInfo, kFieldCount> kKeys{{
    {Field::InputFile, "Input File Name", ValueKind::Text},
    {Field::OutputFile, "Output File Name", ValueKind::Text},
    {Field::ReportFile, "Report File Name", ValueKind::Text},
    {Field::SiteCol, "Site Column", ValueKind::Number},
    {Field::HistCol, "Hist Column", ValueKind::Number},
    {Field::BehCol, "Beh Column", ValueKind::Number},
    {Field::InLength, "Input File Length", ValueKind::Number},
    {Field::ICD3HistCol, "ICDO3 Hist Column", ValueKind::Number},
    {Field::ICD3BehCol, "ICDO3 Beh Column", ValueKind::Number},
    {Field::FlagsCol, "Flags Column", ValueKind::Number},
    {Field::OutLength, "Output Length", ValueKind::Number},
}};

inline constexpr std::array<KeyInfo, kAddedFieldCount> kAddedKeys{{
    {Field::ReviewFile, "Review File Name", ValueKind::Text},
    {Field::IdCol, "ID Column", ValueKind::Number},
    {Field::IdLength, "ID Length", ValueKind::Number},
    {Field::Id2Col, "ID2 Column", ValueKind::Number},
    {Field::Id2Length, "ID2 Length", ValueKind::Number},
    // The record format's name as the command line's --format spells it;
    // absent (or empty) for fixed-width records.
    {Field::RecordFormat, "Record Format", ValueKind::Text},
    // Delimited text: the separator's name (comma, semicolon, tab; absent: told
    // from the header row) and the header names of the columns.
    {Field::Separator, "Separator", ValueKind::Text},
    {Field::SiteField, "Site Field", ValueKind::Text},
    {Field::HistField, "Hist Field", ValueKind::Text},
    {Field::BehField, "Beh Field", ValueKind::Text},
    {Field::ICD3HistField, "ICDO3 Hist Field", ValueKind::Text},
    {Field::ICD3BehField, "ICDO3 Beh Field", ValueKind::Text},
    {Field::FlagsField, "Flags Field", ValueKind::Text},
    // Recode only the records whose ICD-O-3 histology is blank: a number, on
    // when not 0.
    {Field::OnlyIfBlank, "Only If Blank", ValueKind::Number},
}};

// The text of the only-if-blank key for a setting that is on or off: "1", or
// unset (so a file that does not use it keeps its lines).
inline std::string OnlyIfBlankText(bool on) { return on ? "1" : ""; }
// Whether a value read from the key turns the setting on; nullopt when the
// file does not hold the key (the setting is then left as it was).
inline std::optional<bool> OnlyIfBlankFrom(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text != "0";
}

// The values as texts, exactly as they stand in (or go to) the edit boxes: the
// eleven, then the added ones. Numbers travel as decimal text; an empty text is
// an empty box (and, for an added key, one that is not set).
struct ConversionSettings {
  std::array<std::string, kFieldCount + kAddedFieldCount> values;

  std::string& operator[](Field f) { return values[static_cast<std::size_t>(f)]; }
  const std::string& operator[](Field f) const { return values[static_cast<std::size_t>(f)]; }
  bool operator==(const ConversionSettings&) const = default;
};

}  // namespace cvt
