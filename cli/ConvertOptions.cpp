#include "cli/ConvertOptions.h"

#include <algorithm>
#include <cstdio>

namespace {

enum class Kind { kFileName, kNumber, kSwitch };

struct OptionSpec {
  const char* name;
  Kind kind;
  bool required;
  std::string ConvertOptions::*text;  // null for the switches
  const char* help;
};

const OptionSpec kOptions[] = {
    {"--settings", Kind::kFileName, false, &ConvertOptions::settings,
     "conversion settings file (.cvt) giving the values left out here (see below)"},
    {"--input", Kind::kFileName, true, &ConvertOptions::input, "input file of ICD-O-2 records"},
    {"--output", Kind::kFileName, true, &ConvertOptions::output, "converted file to write (created or emptied)"},
    {"--report", Kind::kFileName, true, &ConvertOptions::report, "report file to write (created or emptied)"},
    {"--in-length", Kind::kNumber, true, &ConvertOptions::inLength, "length of an input record, in characters"},
    {"--out-length", Kind::kNumber, true, &ConvertOptions::outLength, "length of an output record, in characters"},
    {"--site-col", Kind::kNumber, true, &ConvertOptions::siteCol, "ICD-O-2 topology start column (4 characters)"},
    {"--hist-col", Kind::kNumber, true, &ConvertOptions::histCol, "ICD-O-2 histology start column (4 characters)"},
    {"--beh-col", Kind::kNumber, true, &ConvertOptions::behCol, "ICD-O-2 behavior column (1 character)"},
    {"--icdo3-hist-col", Kind::kNumber, true, &ConvertOptions::icd3HistCol,
     "ICD-O-3 histology start column in the output (4 characters)"},
    {"--icdo3-beh-col", Kind::kNumber, true, &ConvertOptions::icd3BehCol,
     "ICD-O-3 behavior column in the output (1 character)"},
    {"--flags-col", Kind::kNumber, false, &ConvertOptions::flagsCol,
     "optional: conversion flags start column (4 characters); 0 or left out: none"},
    {"--conversion-col", Kind::kNumber, false, &ConvertOptions::conversionCol,
     "optional: column of the \"1\" that marks a converted record; 0 or left out: none"},
    {"--review", Kind::kFileName, false, &ConvertOptions::review,
     "optional: CSV list of the records a person must review (see below)"},
    {"--id-col", Kind::kNumber, false, &ConvertOptions::idCol,
     "optional, for --review: ID start column in the input record (a patient number)"},
    {"--id-length", Kind::kNumber, false, &ConvertOptions::idLength, "length of that ID, in characters"},
    {"--id2-col", Kind::kNumber, false, &ConvertOptions::id2Col,
     "optional, for --review: second ID start column (a tumor number)"},
    {"--id2-length", Kind::kNumber, false, &ConvertOptions::id2Length, "length of the second ID, in characters"},
    {"--only-if-blank", Kind::kSwitch, false, nullptr,
     "recode only records whose ICD-O-3 histology field is blank"},
    {"--help", Kind::kSwitch, false, nullptr, "show this help"},
};

const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& spec : kOptions)
    if (name == spec.name) return &spec;
  return nullptr;
}

bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const char* ValueName(Kind kind) { return kind == Kind::kFileName ? " FILE" : kind == Kind::kNumber ? " N" : ""; }

}  // namespace

ConvertOptionsResult ParseConvertOptions(const std::vector<std::string>& arguments) {
  ConvertOptionsResult result;
  std::vector<const OptionSpec*> seen;
  auto fail = [&](std::string why) {
    result.error = std::move(why);
    return result;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const OptionSpec* spec = argument.rfind("--", 0) == 0 ? FindOption(name) : nullptr;
    if (spec == nullptr) return fail("unknown option '" + argument + "'");
    if (std::find(seen.begin(), seen.end(), spec) != seen.end()) return fail(name + " is given twice");
    seen.push_back(spec);
    result.given.push_back(name);

    if (spec->kind == Kind::kSwitch) {
      if (equals != std::string::npos) return fail(name + " takes no value");
      if (name == "--help") result.options.help = true;
      if (name == "--only-if-blank") result.options.onlyIfBlank = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return fail(name + " needs a value");
    }
    if (spec->kind == Kind::kNumber && !IsDigits(value))
      return fail(name + " needs a whole number written in digits, not '" + value + "'");
    if (spec->kind == Kind::kFileName && value.empty()) return fail(name + " needs a file name");
    result.options.*(spec->text) = value;
  }
  if (result.options.help) {
    result.ok = true;
    return result;
  }
  const bool fromSettings = !result.options.settings.empty();
  for (const OptionSpec& spec : kOptions)
    if (spec.required && !fromSettings && std::find(seen.begin(), seen.end(), &spec) == seen.end())
      return fail(std::string(spec.name) + " is required");
  result.ok = true;
  return result;
}

std::string ConvertOptionsHelp() {
  std::string help;
  for (const OptionSpec& spec : kOptions) {
    char line[256];
    const std::string left = std::string(spec.name) + ValueName(spec.kind);
    std::snprintf(line, sizeof line, "  %-22s %s\n", left.c_str(), spec.help);
    help += line;
  }
  return help;
}
