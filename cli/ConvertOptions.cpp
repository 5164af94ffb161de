/*
 * Turns the arguments after the command word into a set of conversion options, working from one
 * table that also yields the help text. ParseConvertOptions looks each argument up in the table,
 * checks its value by kind and stores it through a member pointer, noting the names given. Unless
 * a settings file is named or help is asked for, it then goes on to CheckOptionsForFormat, which
 * settles the record format and looks for misplaced or missing options. CheckRunMode is a separate
 * step for the rules of --preview. Errors travel as texts, and an empty text means that nothing
 * was found wrong.
 */
#include "cli/ConvertOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "formats/Preview.h"
#include "formats/csv/CsvSeparator.h"
#include "formats/csv/CsvText.h"
#include "formats/naaccr-xml/NaaccrItems.h"

namespace {

// The kind decides both how RefuseValue checks a value and which placeholder ValueName prints
// after the option in the help. A new kind needs a case in each of the two switches.
enum class Kind { kFileName, kNumber, kSwitch, kFormat, kItemName, kSeparator, kColumnName };

constexpr char kFixedWidth[] = "fixed-width";
constexpr char kNaaccrXml[] = "naaccr-xml";
constexpr char kCsv[] = "csv";
// One blank between the names, since Belongs splits the list there and compares whole names. The
// first name is the one FirstFormat suggests to the user.
constexpr char kNaaccrXmlOrCsv[] = "naaccr-xml csv";

// One row of the option table. A switch has a null `text` and a set `flag`; the other kinds have
// it the other way round. The parser picks the pointer to follow by `kind` alone, so a row that
// mixes the two would go through a null member pointer.
struct OptionSpec {
  const char* name;
  Kind kind;
  bool required;  // by the formats it belongs to
  std::string ConvertOptions::*text;  // null for the switches
  const char* help;
  const char* format = nullptr;  // the record formats it belongs to, divided by blanks; null: every format
  bool ConvertOptions::*flag = nullptr;  // the switch it sets
};

// The order of the rows shows: the help lists them so, and CheckOptionsForFormat names the first
// missing required option in this order. A required row must have a `text` member, because being
// required is tested by that member being empty.
const OptionSpec kOptions[] = {
    {"--settings", Kind::kFileName, false, &ConvertOptions::settings,
     "conversion settings file (.cvt) giving the values left out here (see below)"},
    {"--format", Kind::kFormat, false, &ConvertOptions::format,
     "record format of the input (see below); left out: recognised from the input"},
    {"--input", Kind::kFileName, true, &ConvertOptions::input, "input file of ICD-O-2 records"},
    {"--output", Kind::kFileName, true, &ConvertOptions::output, "converted file to write (created or emptied)"},
    {"--report", Kind::kFileName, true, &ConvertOptions::report, "report file to write (created or emptied)"},
    {"--in-length", Kind::kNumber, true, &ConvertOptions::inLength, "length of an input record, in characters",
     kFixedWidth},
    {"--out-length", Kind::kNumber, true, &ConvertOptions::outLength, "length of an output record, in characters",
     kFixedWidth},
    {"--site-col", Kind::kNumber, true, &ConvertOptions::siteCol, "ICD-O-2 topology start column (4 characters)",
     kFixedWidth},
    {"--hist-col", Kind::kNumber, true, &ConvertOptions::histCol, "ICD-O-2 histology start column (4 characters)",
     kFixedWidth},
    {"--beh-col", Kind::kNumber, true, &ConvertOptions::behCol, "ICD-O-2 behavior column (1 character)",
     kFixedWidth},
    {"--icdo3-hist-col", Kind::kNumber, true, &ConvertOptions::icd3HistCol,
     "ICD-O-3 histology start column in the output (4 characters)", kFixedWidth},
    {"--icdo3-beh-col", Kind::kNumber, true, &ConvertOptions::icd3BehCol,
     "ICD-O-3 behavior column in the output (1 character)", kFixedWidth},
    {"--flags-col", Kind::kNumber, false, &ConvertOptions::flagsCol,
     "optional: conversion flags start column (4 characters); 0 or left out: none", kFixedWidth},
    {"--conversion-col", Kind::kNumber, false, &ConvertOptions::conversionCol,
     "optional: column of the \"1\" that marks a converted record; 0 or left out: none", kFixedWidth},
    {"--review", Kind::kFileName, false, &ConvertOptions::review,
     "optional: CSV list of the records a person must review (see below)"},
    {"--id-col", Kind::kNumber, false, &ConvertOptions::idCol,
     "optional, for --review: ID start column in the input record (a patient number)", kFixedWidth},
    {"--id-length", Kind::kNumber, false, &ConvertOptions::idLength, "length of that ID, in characters", kFixedWidth},
    {"--id2-col", Kind::kNumber, false, &ConvertOptions::id2Col,
     "optional, for --review: second ID start column (a tumor number)", kFixedWidth},
    {"--id2-length", Kind::kNumber, false, &ConvertOptions::id2Length, "length of the second ID, in characters",
     kFixedWidth},
    {"--separator", Kind::kSeparator, false, &ConvertOptions::separator,
     "csv: comma, semicolon or tab; left out: told from the header row", kCsv},
    {"--site-field", Kind::kColumnName, false, &ConvertOptions::siteField,
     "csv: header name of the ICD-O-2 site column (left out: primarySite)", kCsv},
    {"--hist-field", Kind::kColumnName, false, &ConvertOptions::histField,
     "csv: ICD-O-2 histology column (left out: histologyIcdO2)", kCsv},
    {"--beh-field", Kind::kColumnName, false, &ConvertOptions::behField,
     "csv: ICD-O-2 behavior column (left out: behaviorIcdO2; none when the histology carries it)", kCsv},
    {"--icdo3-hist-field", Kind::kColumnName, false, &ConvertOptions::icd3HistField,
     "csv: ICD-O-3 histology column, appended when missing (left out: histologicTypeIcdO3)", kCsv},
    {"--icdo3-beh-field", Kind::kColumnName, false, &ConvertOptions::icd3BehField,
     "csv: ICD-O-3 behavior column, appended when missing (left out: behaviorCodeIcdO3)", kCsv},
    {"--flags-field", Kind::kColumnName, false, &ConvertOptions::flagsField,
     "csv: optional: conversion flags column, appended when missing", kCsv},
    {"--conversion-field", Kind::kColumnName, false, &ConvertOptions::conversionField,
     "csv: optional: converted-mark column (left out: icdO3ConversionFlag when there)", kCsv},
    {"--id-field", Kind::kColumnName, false, &ConvertOptions::idField,
     "csv, for --review: ID column (left out: patientIdNumber when there)", kCsv},
    {"--id2-field", Kind::kColumnName, false, &ConvertOptions::id2Field,
     "csv, for --review: second ID column (left out: tumorRecordNumber when there)", kCsv},
    {"--only-if-blank", Kind::kSwitch, false, nullptr,
     "recode only records whose ICD-O-3 histology field is blank", nullptr, &ConvertOptions::onlyIfBlank},
    {"--no-conversion-flag", Kind::kSwitch, false, nullptr,
     "naaccr-xml, csv: leave icdO3ConversionFlag alone (else \"1\" for each converted record)",
     kNaaccrXmlOrCsv, &ConvertOptions::noConversionFlag},
    {"--flags-item", Kind::kItemName, false, &ConvertOptions::flagsItem,
     "naaccr-xml: your own 4-character item that gets the conversion flags", kNaaccrXml},
    {"--dry-run", Kind::kSwitch, false, nullptr,
     "read and convert the whole input and print the report, but create, empty or replace no file", nullptr,
     &ConvertOptions::dryRun},
    {"--preview", Kind::kNumber, false, &ConvertOptions::preview,
     "print the first N records as they are read and converted (a table, or CSV when not on a terminal); "
     "writes nothing"},
    {"--help", Kind::kSwitch, false, nullptr, "show this help", nullptr, &ConvertOptions::help},
};

// The files a run writes: not needed by a preview, and refused with it.
constexpr const char* kWrittenFileOptions[] = {"--output", "--report", "--review"};

// Compares the characters and not the pointers, so it works for names from the table as well as
// for names taken from the arguments.
bool NamesAWrittenFile(const char* option) {
  return std::any_of(std::begin(kWrittenFileOptions), std::end(kWrittenFileOptions),
                     [option](const char* written) { return std::strcmp(option, written) == 0; });
}

// The name includes the leading "--" and must match exactly; abbreviations are not accepted. The
// pointer refers to the static table, so it stays valid and two lookups of one name give the same
// address.
const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& spec : kOptions)
    if (name == spec.name) return &spec;
  return nullptr;
}

// Refuses the empty text, signs, blanks and decimal points, but sets no limit on length, so a
// number that passes may still be too large for an integer type.
bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The blank in front belongs to the result, so the help can append it directly: "--input" becomes
// "--input FILE", while a switch gets nothing.
const char* ValueName(Kind kind) {
  switch (kind) {
    case Kind::kFileName: return " FILE";
    case Kind::kNumber: return " N";
    case Kind::kFormat: return " FORMAT";
    case Kind::kItemName: return " NAACCR_ID";
    case Kind::kSeparator: return " NAME";
    case Kind::kColumnName: return " NAME";
    case Kind::kSwitch: break;
  }
  return "";
}

std::string FormatNames() {
  std::string names;
  for (const RecordFormat& format : RecordFormats()) names += std::string(names.empty() ? "" : ", ") + format.name;
  return names;
}

// Why a value cannot be taken for the option, or the empty text.
std::string RefuseValue(const OptionSpec& spec, const std::string& value) {
  const std::string name = spec.name;
  switch (spec.kind) {
    case Kind::kNumber:
      if (!IsDigits(value)) return name + " needs a whole number written in digits, not '" + value + "'";
      break;
    case Kind::kFileName:
      if (value.empty()) return name + " needs a file name";
      break;
    case Kind::kFormat:
      if (FindRecordFormat(value) == nullptr) return name + " needs one of " + FormatNames() + ", not '" + value + "'";
      break;
    case Kind::kItemName:
      // The rule for a usable item is kept with the NAACCR items; here it only becomes a message.
      if (!naaccr::IsUsableFlagsItem(value))
        return name + " needs the naaccrId of an item of your own (letters and digits), not '" + value + "'";
      break;
    case Kind::kSeparator:
      if (!SeparatorFromName(value)) return name + " needs comma, semicolon or tab, not '" + value + "'";
      break;
    case Kind::kColumnName:
      // Trimming serves the test only: a name of nothing but blanks is refused, yet an accepted
      // one is stored by the parser as it was typed.
      if (TrimBlanks(value).empty()) return name + " needs the name of a column of the header";
      // 0 stood for "none" with the fixed-width columns; no header names a column so.
      if (TrimBlanks(value) == "0") return name + " needs the name of a column of the header, not 0 (leave the option out instead)";
      break;
    case Kind::kSwitch:
      break;
  }
  return "";
}

// True when the option has no format list or when the list holds this format as a whole word. For
// "naaccr-xml csv" the first word spans 0 to 10, the next starts at 11 and ends at 14, and `at`
// becomes 15, which ends the loop.
bool Belongs(const OptionSpec& spec, const std::string& format) {
  if (spec.format == nullptr) return true;
  const std::string_view formats = spec.format;
  for (std::size_t at = 0; at < formats.size();) {
    // After the last word find gives npos; min turns that into the end of the list, so that `end +
    // 1` cannot wrap round to 0.
    const std::size_t end = std::min(formats.find(' ', at), formats.size());
    if (formats.substr(at, end - at) == format) return true;
    at = end + 1;
  }
  return false;
}

// The first of the formats an option belongs to, to suggest with --format.
std::string FirstFormat(const OptionSpec& spec) {
  // Needs a row with a format list, as a null pointer cannot be made into a view. The caller gets
  // here only after Belongs said no, which it never does for a null list.
  const std::string_view formats = spec.format;
  return std::string(formats.substr(0, formats.find(' ')));
}

}  // namespace

ConvertOptionsResult ParseConvertOptions(const std::vector<std::string>& arguments) {
  ConvertOptionsResult result;
  std::vector<const OptionSpec*> seen;
  // Hands back a copy of the result with the error filled in. What was parsed up to then, and an
  // `inputRefused` mark set by the format check, go with it.
  auto fail = [&](std::string why) {
    result.error = std::move(why);
    return result;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only the first "=" divides name from value, so "--input=a=b.txt" gives the file name
    // "a=b.txt". Without one, npos makes substr take the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const OptionSpec* spec = argument.rfind("--", 0) == 0 ? FindOption(name) : nullptr;
    if (spec == nullptr) return fail("unknown option '" + argument + "'");
    // Comparing rows catches a repeat in either spelling, such as "--input A" followed by
    // "--input=B".
    if (std::find(seen.begin(), seen.end(), spec) != seen.end()) return fail(name + " is given twice");
    seen.push_back(spec);
    result.given.push_back(name);

    if (spec->kind == Kind::kSwitch) {
      if (equals != std::string::npos) return fail(name + " takes no value");
      result.options.*(spec->flag) = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // Steps over the value, so the loop does not read it as an option next. It is taken as it
      // stands, even if it begins with "--".
      value = arguments[++i];
    } else {
      return fail(name + " needs a value");
    }
    // Checked before it is stored: an empty file name, number or column name is refused here,
    // which lets later code read an empty member as "not given".
    if (std::string why = RefuseValue(*spec, value); !why.empty()) return fail(why);
    result.options.*(spec->text) = value;
  }
  // Help lifts the demand for required options, but only once the whole list has been read: an
  // unknown option beside --help is still an error.
  if (result.options.help) {
    result.ok = true;
    return result;
  }
  if (result.options.settings.empty())  // else the settings file gives the values left out first
    if (std::string why = CheckOptionsForFormat(result); !why.empty()) return fail(why);
  result.ok = true;
  return result;
}

namespace {

// Why the input, with no format named, was taken for no format it could be
// (formats/RecordFormats.h); marks the refusal as the input's. Empty when
// nothing speaks against it.
std::string InputRefusal(ConvertOptionsResult& parsed) {
  // Without an input name there is nothing to look at, and the caller's own message about the
  // option stands.
  if (parsed.options.input.empty()) return "";
  std::string seen = WhyInputIsNotRecognised(parsed.options.input);
  parsed.inputRefused = !seen.empty();
  return seen;
}

}  // namespace

// Settles the format and writes it into the options, then returns the first objection or an empty
// text. ParseConvertOptions leaves this out when a settings file is named, so `ok` does not then
// mean that the required values are present.
std::string CheckOptionsForFormat(ConvertOptionsResult& parsed) {
  ConvertOptions& options = parsed.options;
  // Has to be read before the next line fills the format in. For the same reason a second call on
  // the same result would treat a recognised format as one the user named.
  const bool named = !options.format.empty();
  options.format = ChooseRecordFormat(options.format, options.input).name;
  for (const std::string& given : parsed.given) {
    // Not tested for null: `given` holds names that ParseConvertOptions has already found in the
    // table.
    const OptionSpec* spec = FindOption(given);
    if (Belongs(*spec, options.format)) continue;
    if (!named)  // taken for want of another: perhaps the input could not be looked at
      if (std::string seen = InputRefusal(parsed); !seen.empty()) return seen;
    std::string why = given + " does not apply to the " + options.format + " format";
    if (!named) why += " (chosen for this input; give --format " + FirstFormat(*spec) + " to read it so)";
    return why;
  }
  for (const OptionSpec& spec : kOptions) {
    // A preview writes no file, so --output and --report are not demanded with it, though their
    // rows say required.
    if (!options.preview.empty() && NamesAWrittenFile(spec.name)) continue;
    // `required` is tested first, which keeps the null `text` of the switches from being followed.
    if (spec.required && Belongs(spec, options.format) && (options.*(spec.text)).empty()) {
      if (!named && spec.format != nullptr)  // a value of the default format's own
        if (std::string seen = InputRefusal(parsed); !seen.empty()) return seen;
      return std::string(spec.name) + " is required";
    }
  }
  return "";
}

// Returns at once when no preview is asked for. ParseConvertOptions does not call this, so a count
// such as 0 passes there as digits and is refused only here.
std::string CheckRunMode(const ConvertOptionsResult& parsed) {
  const ConvertOptions& options = parsed.options;
  if (options.preview.empty()) return "";
  const std::string& count = options.preview;
  std::int64_t records = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), records);
  // The error code matters for a count with too many digits for 64 bits: from_chars then leaves
  // `records` at 0 and reports the overflow.
  if (error != std::errc() || records < 1 || records > kMaxPreviewRecords)
    return "--preview needs a number of records from 1 to " + std::to_string(kMaxPreviewRecords) + ", not '" + count +
           "'";
  if (options.dryRun) return "--preview and --dry-run do not go together: a preview reads the first records only";
  // Goes by the names given as arguments and not by the option values, so only a file option that
  // was actually typed is refused.
  for (const std::string& given : parsed.given)
    if (NamesAWrittenFile(given.c_str())) return given + " does not go with --preview, which writes no file";
  return "";
}

std::string ConvertOptionsHelp() {
  std::string help;
  for (const OptionSpec& spec : kOptions) {
    // snprintf cuts a longer line, and the line end would be lost with it: beside a name of up to
    // 22 characters, a help text has room for 229. A longer name is not cut but moves its text
    // along, as "--icdo3-hist-field NAME" with 23 does by one column.
    char line[256];
    const std::string left = std::string(spec.name) + ValueName(spec.kind);
    std::snprintf(line, sizeof line, "  %-22s %s\n", left.c_str(), spec.help);
    help += line;
  }
  return help;
}
