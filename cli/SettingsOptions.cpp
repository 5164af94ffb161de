#include "cli/SettingsOptions.h"

#include <algorithm>

namespace {

struct FieldOption {
  cvt::Field field;
  const char* option;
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

const char* KeyOf(cvt::Field field) {
  for (const cvt::KeyInfo& key : cvt::kKeys)
    if (key.field == field) return key.key;
  return "";
}

}  // namespace

std::string TakeSettings(const cvt::ConversionSettings& file, ConvertOptionsResult& parsed) {
  for (const FieldOption& f : kFieldOptions) {
    if (std::find(parsed.given.begin(), parsed.given.end(), f.option) != parsed.given.end()) continue;
    const std::string& value = file[f.field];
    if (value.empty())  // only a file name can be empty: numbers come back as "0"
      return std::string(f.option) + " is required: the settings file has no \"" + KeyOf(f.field) + "\"";
    parsed.options.*(f.text) = value;
  }
  return "";
}
