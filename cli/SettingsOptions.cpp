/*
 * Fills in from a settings file what the command line left out. Two tables tie a file field to an
 * option name and a member of ConvertOptions, so TakeSettings can copy values in plain loops. It
 * takes the optional fields first, then the only-if-blank switch, then the required fields, and
 * checks the separator last. It writes into parsed.options as it goes, so values already taken
 * remain there when a reason is returned.
 */
#include "cli/SettingsOptions.h"

#include <algorithm>
#include <optional>

#include "formats/csv/CsvSeparator.h"

namespace {

struct FieldOption {
  cvt::Field field;
  const char* option;
  // A pointer to member lets one loop write whichever field a row names; members inherited from
  // ConversionRequest convert to this type implicitly.
  std::string ConvertOptions::*text;
};

// Which option stands for which value of a settings file.
const FieldOption kFieldOptions[] = {
    {cvt::Field::InputFile, "--input", &ConvertOptions::input},
    {cvt::Field::OutputFile, "--output", &ConvertOptions::output},
    {cvt::Field::ReportFile, "--report", &ConvertOptions::report},
    {cvt::Field::SiteCol, "--site-col", &ConvertOptions::siteCol},
    {cvt::Field::HistCol, "--hist-col", &ConvertOptions::histCol},
    {cvt::Field::BehCol, "--beh-col", &ConvertOptions::behCol},
    {cvt::Field::InLength, "--in-length", &ConvertOptions::inLength},
    {cvt::Field::ICD3HistCol, "--icdo3-hist-col", &ConvertOptions::icd3HistCol},
    {cvt::Field::ICD3BehCol, "--icdo3-beh-col", &ConvertOptions::icd3BehCol},
    {cvt::Field::FlagsCol, "--flags-col", &ConvertOptions::flagsCol},
    {cvt::Field::OutLength, "--out-length", &ConvertOptions::outLength},
};

// The added keys: taken when the file sets them, never required.
const FieldOption kAddedFieldOptions[] = {
    {cvt::Field::ReviewFile, "--review", &ConvertOptions::review},
    {cvt::Field::IdCol, "--id-col", &ConvertOptions::idCol},
    {cvt::Field::IdLength, "--id-length", &ConvertOptions::idLength},
    {cvt::Field::Id2Col, "--id2-col", &ConvertOptions::id2Col},
    {cvt::Field::Id2Length, "--id2-length", &ConvertOptions::id2Length},
    {cvt::Field::RecordFormat, "--format", &ConvertOptions::format},
    {cvt::Field::Separator, "--separator", &ConvertOptions::separator},
    {cvt::Field::SiteField, "--site-field", &ConvertOptions::siteField},
    {cvt::Field::HistField, "--hist-field", &ConvertOptions::histField},
    {cvt::Field::BehField, "--beh-field", &ConvertOptions::behField},
    {cvt::Field::ICD3HistField, "--icdo3-hist-field", &ConvertOptions::icd3HistField},
    {cvt::Field::ICD3BehField, "--icdo3-beh-field", &ConvertOptions::icd3BehField},
    {cvt::Field::FlagsField, "--flags-field", &ConvertOptions::flagsField},
};

// The names in given must carry their dashes, as the tables spell them, or the file would override
// the command line.
bool Given(const ConvertOptionsResult& parsed, const char* option) {
  return std::find(parsed.given.begin(), parsed.given.end(), option) != parsed.given.end();
}

// Serves the error text only; a field without a key gives the empty text.
const char* KeyOf(cvt::Field field) {
  for (const cvt::KeyInfo& key : cvt::kKeys)
    if (key.field == field) return key.key;
  return "";
}

}  // namespace

std::string TakeSettings(const cvt::ConversionSettings& file, ConvertOptionsResult& parsed) {
  for (const FieldOption& f : kAddedFieldOptions)
    if (!Given(parsed, f.option) && !file[f.field].empty()) parsed.options.*(f.text) = file[f.field];
  // When the file yields no value, the option keeps what it already had.
  if (const std::optional<bool> on = cvt::OnlyIfBlankFrom(file[cvt::Field::OnlyIfBlank]))
    if (!Given(parsed, "--only-if-blank")) parsed.options.onlyIfBlank = *on;
  for (const FieldOption& f : kFieldOptions) {
    if (Given(parsed, f.option)) continue;
    const std::string& value = file[f.field];
    // With --preview 5 and neither file named, a missing --output is skipped, but a missing
    // --input is still refused.
    const bool previewNeedsIt = f.text == &ConvertOptions::input;  // a preview writes no file
    if (value.empty() && !parsed.options.preview.empty() && !previewNeedsIt) continue;
    if (value.empty())  // only a file name can be empty: numbers come back as "0"
      return std::string(f.option) + " is required: the settings file has no \"" + KeyOf(f.field) + "\"";
    parsed.options.*(f.text) = value;
  }
  const std::string& separator = parsed.options.separator;
  // Checked after the merge; a separator given on the command line was already checked during
  // parsing, so a refusal here concerns the file's value.
  if (!separator.empty() && !SeparatorFromName(separator))
    return "the settings file's \"Separator\" must be comma, semicolon or tab, not '" + separator + "'";
  return "";
}
