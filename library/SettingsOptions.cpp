/*
 * Fills the option texts that were not given from a conversion settings file. Two tables pair a
 * field of the file with the option it stands for and the text it lands in; one holds values that
 * may be missing, the other those whose absence ends the reading. TakeSettings goes through the
 * optional table, the only-if-blank switch and then the other table, and leaves given options
 * alone. It returns the first complaint, or the empty text; as the texts are changed in place,
 * they may be partly filled after a complaint.
 */
#include "library/SettingsOptions.h"

#include <algorithm>
#include <optional>

#include "formats/csv/CsvSeparator.h"

namespace icd {
namespace {

struct FieldOption {
  cvt::Field field;
  const char* option;
  std::string OptionTexts::*text;
};

// Which option stands for which value of a settings file.
const FieldOption kFieldOptions[] = {
    {cvt::Field::InputFile, "input", &OptionTexts::input},
    {cvt::Field::OutputFile, "output", &OptionTexts::output},
    {cvt::Field::ReportFile, "report", &OptionTexts::report},
    {cvt::Field::SiteCol, "site-col", &OptionTexts::siteCol},
    {cvt::Field::HistCol, "hist-col", &OptionTexts::histCol},
    {cvt::Field::BehCol, "beh-col", &OptionTexts::behCol},
    {cvt::Field::InLength, "in-length", &OptionTexts::inLength},
    {cvt::Field::ICD3HistCol, "icdo3-hist-col", &OptionTexts::icd3HistCol},
    {cvt::Field::ICD3BehCol, "icdo3-beh-col", &OptionTexts::icd3BehCol},
    {cvt::Field::FlagsCol, "flags-col", &OptionTexts::flagsCol},
    {cvt::Field::OutLength, "out-length", &OptionTexts::outLength},
};

// The added keys: taken when the file sets them, never required.
const FieldOption kAddedFieldOptions[] = {
    {cvt::Field::ReviewFile, "review", &OptionTexts::review},
    {cvt::Field::IdCol, "id-col", &OptionTexts::idCol},
    {cvt::Field::IdLength, "id-length", &OptionTexts::idLength},
    {cvt::Field::Id2Col, "id2-col", &OptionTexts::id2Col},
    {cvt::Field::Id2Length, "id2-length", &OptionTexts::id2Length},
    {cvt::Field::RecordFormat, "format", &OptionTexts::format},
    {cvt::Field::Separator, "separator", &OptionTexts::separator},
    {cvt::Field::SiteField, "site-field", &OptionTexts::siteField},
    {cvt::Field::HistField, "hist-field", &OptionTexts::histField},
    {cvt::Field::BehField, "beh-field", &OptionTexts::behField},
    {cvt::Field::ICD3HistField, "icdo3-hist-field", &OptionTexts::icd3HistField},
    {cvt::Field::ICD3BehField, "icdo3-beh-field", &OptionTexts::icd3BehField},
    {cvt::Field::FlagsField, "flags-field", &OptionTexts::flagsField},
};

// Gives the key as it is written in the file, for use in messages.
const char* KeyOf(cvt::Field field) {
  for (const cvt::KeyInfo& key : cvt::kKeys)
    if (key.field == field) return key.key;
  return "";
}

}  // namespace

// The names in given must be canonical ones such as "site-col", since they are compared with the
// tables as they stand.
std::string TakeSettings(const cvt::ConversionSettings& file, const std::vector<std::string>& given,
                         OptionTexts& texts, const OptionSpelling& spelling) {
  const auto isGiven = [&](const char* option) { return std::find(given.begin(), given.end(), option) != given.end(); };
  for (const FieldOption& f : kAddedFieldOptions)
    if (!isGiven(f.option) && !file[f.field].empty()) texts.*(f.text) = file[f.field];
  // Three cases: without a value the switch stays as it was, otherwise the file's yes or no is
  // stored.
  if (const std::optional<bool> on = cvt::OnlyIfBlankFrom(file[cvt::Field::OnlyIfBlank]))
    if (!isGiven("only-if-blank")) texts.onlyIfBlank = *on;
  for (const FieldOption& f : kFieldOptions) {
    if (isGiven(f.option)) continue;
    const std::string& value = file[f.field];
    const bool previewNeedsIt = f.text == &OptionTexts::input;  // a preview writes no file
    // In a preview an empty output or report is skipped, but an empty input still reaches the
    // complaint below.
    if (value.empty() && !texts.preview.empty() && !previewNeedsIt) continue;
    if (value.empty())  // only a file name can be empty: numbers come back as "0"
      return SpellOption(f.option, spelling) + " is required: the settings file has no \"" + KeyOf(f.field) + "\"";
    texts.*(f.text) = value;
  }
  // A separator given as an option was checked when it was taken, so one that fails here came from
  // the file.
  const std::string& separator = texts.separator;
  if (!separator.empty() && !SeparatorFromName(separator))
    return "the settings file's \"Separator\" must be comma, semicolon or tab, not '" + separator + "'";
  return "";
}

}  // namespace icd
