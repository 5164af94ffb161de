// ReadOptions: a request from options by name, as every text front end takes
// them (the command line, Python, R). The one table of options is here.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "formats/RecordFormats.h"
#include "formats/csv/CsvSeparator.h"
#include "formats/csv/CsvText.h"
#include "formats/naaccr-xml/NaaccrItems.h"
#include "library/IcdConvert.h"
#include "library/SettingsOptions.h"
#include "settings/SettingsReader.h"
#include "ZdException.h"

namespace icd {
namespace {

// The kind picks the check RefuseValue runs on the text and the word ValueName shows for it in the
// help. A new kind needs a case in both.
enum class Kind { kFileName, kNumber, kSwitch, kFormat, kItemName, kSeparator, kColumnName };

// These names must match those of the record formats letter for letter, because Belongs compares
// them with the name of the format chosen for the run.
constexpr char kFixedWidth[] = "fixed-width";
constexpr char kNaaccrXml[] = "naaccr-xml";
constexpr char kCsv[] = "csv";
// Exactly one blank divides the names, since Belongs cuts the text at each blank.
constexpr char kNaaccrXmlOrCsv[] = "naaccr-xml csv";

// One row of the option table. The member pointers say where a value lands, so Take can store it
// without a branch for each option. A switch has a flag and no text; the other kinds have a text
// and no flag.
struct OptionSpec {
  // Canonical spelling, words joined by '-' and without a prefix. SpellOption turns it into the
  // front end's spelling for messages.
  const char* name;
  Kind kind;
  bool required;                      // by the formats it belongs to
  std::string OptionTexts::*text;     // null for the switches
  const char* help;
  const char* format = nullptr;       // the record formats it belongs to, divided by blanks; null: every format
  bool OptionTexts::*flag = nullptr;  // the switch it sets
};

// The order matters in two places: OptionsHelp lists the rows as they stand, and CheckForFormat
// names the first required row that has no value. With nothing given, "input" is therefore asked
// for before "output". A switch must not be marked required, because that check reads the row's
// text pointer, which is null for a switch.
const OptionSpec kOptions[] = {
    {"settings", Kind::kFileName, false, &OptionTexts::settings,
     "conversion settings file (.cvt) giving the values left out here (see below)"},
    {"format", Kind::kFormat, false, &OptionTexts::format,
     "record format of the input (see below); left out: recognised from the input"},
    {"input", Kind::kFileName, true, &OptionTexts::input, "input file of ICD-O-2 records"},
    {"output", Kind::kFileName, true, &OptionTexts::output, "converted file to write (created or emptied)"},
    {"report", Kind::kFileName, true, &OptionTexts::report, "report file to write (created or emptied)"},
    {"in-length", Kind::kNumber, true, &OptionTexts::inLength, "length of an input record, in characters",
     kFixedWidth},
    {"out-length", Kind::kNumber, true, &OptionTexts::outLength, "length of an output record, in characters",
     kFixedWidth},
    {"site-col", Kind::kNumber, true, &OptionTexts::siteCol, "ICD-O-2 topology start column (4 characters)",
     kFixedWidth},
    {"hist-col", Kind::kNumber, true, &OptionTexts::histCol, "ICD-O-2 histology start column (4 characters)",
     kFixedWidth},
    {"beh-col", Kind::kNumber, true, &OptionTexts::behCol, "ICD-O-2 behavior column (1 character)", kFixedWidth},
    {"icdo3-hist-col", Kind::kNumber, true, &OptionTexts::icd3HistCol,
     "ICD-O-3 histology start column in the output (4 characters)", kFixedWidth},
    {"icdo3-beh-col", Kind::kNumber, true, &OptionTexts::icd3BehCol,
     "ICD-O-3 behavior column in the output (1 character)", kFixedWidth},
    {"flags-col", Kind::kNumber, false, &OptionTexts::flagsCol,
     "optional: conversion flags start column (4 characters); 0 or left out: none", kFixedWidth},
    {"conversion-col", Kind::kNumber, false, &OptionTexts::conversionCol,
     "optional: column of the \"1\" that marks a converted record; 0 or left out: none", kFixedWidth},
    {"review", Kind::kFileName, false, &OptionTexts::review,
     "optional: CSV list of the records a person must review (see below)"},
    {"id-col", Kind::kNumber, false, &OptionTexts::idCol,
     "optional, for --review: ID start column in the input record (a patient number)", kFixedWidth},
    {"id-length", Kind::kNumber, false, &OptionTexts::idLength, "length of that ID, in characters", kFixedWidth},
    {"id2-col", Kind::kNumber, false, &OptionTexts::id2Col,
     "optional, for --review: second ID start column (a tumor number)", kFixedWidth},
    {"id2-length", Kind::kNumber, false, &OptionTexts::id2Length, "length of the second ID, in characters",
     kFixedWidth},
    {"separator", Kind::kSeparator, false, &OptionTexts::separator,
     "csv: comma, semicolon or tab; left out: told from the header row", kCsv},
    {"site-field", Kind::kColumnName, false, &OptionTexts::siteField,
     "csv: header name of the ICD-O-2 site column (left out: primarySite)", kCsv},
    {"hist-field", Kind::kColumnName, false, &OptionTexts::histField,
     "csv: ICD-O-2 histology column (left out: histologyIcdO2)", kCsv},
    {"beh-field", Kind::kColumnName, false, &OptionTexts::behField,
     "csv: ICD-O-2 behavior column (left out: behaviorIcdO2; none when the histology carries it)", kCsv},
    {"icdo3-hist-field", Kind::kColumnName, false, &OptionTexts::icd3HistField,
     "csv: ICD-O-3 histology column, appended when missing (left out: histologicTypeIcdO3)", kCsv},
    {"icdo3-beh-field", Kind::kColumnName, false, &OptionTexts::icd3BehField,
     "csv: ICD-O-3 behavior column, appended when missing (left out: behaviorCodeIcdO3)", kCsv},
    {"flags-field", Kind::kColumnName, false, &OptionTexts::flagsField,
     "csv: optional: conversion flags column, appended when missing", kCsv},
    {"conversion-field", Kind::kColumnName, false, &OptionTexts::conversionField,
     "csv: optional: converted-mark column (left out: icdO3ConversionFlag when there)", kCsv},
    {"id-field", Kind::kColumnName, false, &OptionTexts::idField,
     "csv, for --review: ID column (left out: patientIdNumber when there)", kCsv},
    {"id2-field", Kind::kColumnName, false, &OptionTexts::id2Field,
     "csv, for --review: second ID column (left out: tumorRecordNumber when there)", kCsv},
    {"only-if-blank", Kind::kSwitch, false, nullptr, "recode only records whose ICD-O-3 histology field is blank",
     nullptr, &OptionTexts::onlyIfBlank},
    {"no-conversion-flag", Kind::kSwitch, false, nullptr,
     "naaccr-xml, csv: leave icdO3ConversionFlag alone (else \"1\" for each converted record)", kNaaccrXmlOrCsv,
     &OptionTexts::noConversionFlag},
    {"flags-item", Kind::kItemName, false, &OptionTexts::flagsItem,
     "naaccr-xml: your own 4-character item that gets the conversion flags", kNaaccrXml},
    {"dry-run", Kind::kSwitch, false, nullptr,
     "read and convert the whole input and print the report, but create, empty or replace no file", nullptr,
     &OptionTexts::dryRun},
    {"preview", Kind::kNumber, false, &OptionTexts::preview,
     "print the first N records as they are read and converted (a table, or CSV when not on a terminal); "
     "writes nothing"},
};

// The files a run writes: not needed by a preview, and refused with it.
constexpr const char* kWrittenFileOptions[] = {"output", "report", "review"};
// The options that only name a record for the review list or a preview.
constexpr const char* kIdOptions[] = {"id-col", "id-length", "id2-col", "id2-length"};

// The array holds C strings, but comparing them with a string_view compares their characters, not
// their addresses.
template <std::size_t n>
bool IsOneOf(const char* const (&names)[n], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Matches the whole name, case included; no shortened names are accepted. The result points into
// the static table, so it stays valid, and it is null for an unknown name.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& spec : kOptions)
    if (name == spec.name) return &spec;
  return nullptr;
}

// Signs, blanks and the empty text fail, so "-5" and "+5" are both refused. The length is not
// limited here: a number too large for an integer still passes, which is why CheckRunMode tests
// the range of the preview count itself.
bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const char* ValueName(Kind kind) {
  switch (kind) {
    case Kind::kFileName: return "FILE";
    case Kind::kNumber: return "N";
    case Kind::kFormat: return "FORMAT";
    case Kind::kItemName: return "NAACCR_ID";
    case Kind::kSeparator: return "NAME";
    case Kind::kColumnName: return "NAME";
    case Kind::kSwitch: break;
  }
  // Reached for a switch: the empty text tells the help that no value follows the name.
  return "";
}

std::string FormatNames() {
  std::string names;
  for (const RecordFormat& format : RecordFormats()) names += std::string(names.empty() ? "" : ", ") + format.name;
  return names;
}

// Whole names are compared, never parts of them. For "naaccr-xml csv" the first blank is at 10, so
// the first piece is "naaccr-xml"; the search goes on at 11, finds no further blank, and min()
// turns npos into the length 14, which leaves "csv". Then at becomes 15 and the loop ends.
bool Belongs(const OptionSpec& spec, const std::string& format) {
  if (spec.format == nullptr) return true;
  const std::string_view formats = spec.format;
  for (std::size_t at = 0; at < formats.size();) {
    const std::size_t end = std::min(formats.find(' ', at), formats.size());
    if (formats.substr(at, end - at) == format) return true;
    at = end + 1;
  }
  return false;
}

// The first of the formats an option belongs to, to suggest.
std::string FirstFormat(const OptionSpec& spec) {
  // The row must have a format list, as a null pointer cannot become a string_view. The caller
  // gets here only after Belongs said no, which it never does for a row without one.
  const std::string_view formats = spec.format;
  return std::string(formats.substr(0, formats.find(' ')));
}

// Reads the options in the order given; the messages spell them as the front end does.
class OptionsReader {
 public:
  explicit OptionsReader(const OptionSpelling& spelling) : spelling_(spelling) {}

  // The order of the steps counts. The options come first, so that given_ is complete before the
  // settings file fills the gaps; the format is checked after that, because the file may supply
  // the format and the required values. The first problem ends the reading.
  OptionsRead Read(std::span<const Option> options) {
    // Take has already stored its message through Fail, so BadUsage is called without a text and
    // keeps it.
    for (const Option& option : options)
      if (!Take(option)) return BadUsage();
    if (!texts_.settings.empty() && !TakeSettingsFile()) return result_;
    // inputRefused_ is set only when the message came from looking at the input. That ends as
    // kRefused, while a mistake in the options ends as kBadUsage.
    if (std::string why = CheckForFormat(); !why.empty()) return inputRefused_ ? Refused(why) : BadUsage(why);
    if (std::string why = ReviewOptionsProblem(); !why.empty()) return BadUsage(why);
    if (std::string why = CheckRunMode(); !why.empty()) return BadUsage(why);
    Finish();
    return result_;
  }

 private:
  std::string Name(const char* name) const { return SpellOption(name, spelling_); }

  bool Given(std::string_view name) const { return std::find(given_.begin(), given_.end(), name) != given_.end(); }

  // The canonical name of an option as the front end spells it, or empty.
  std::string Canonical(const std::string& spelled) const {
    // Something must remain after the prefix: with the prefix "--", the text "--" alone yields the
    // empty name, which no row has.
    if (spelled.size() <= spelling_.prefix.size() || spelled.compare(0, spelling_.prefix.size(), spelling_.prefix) != 0)
      return "";
    std::string name = spelled.substr(spelling_.prefix.size());
    // With the joiner '_', "in_length" becomes "in-length", while "in-length" itself is refused,
    // so each front end has one spelling for an option.
    if (spelling_.joiner != '-') {
      if (name.find('-') != std::string::npos) return "";
      std::replace(name.begin(), name.end(), spelling_.joiner, '-');
    }
    return name;
  }

  // Checks one option and stores its value; on false the message is in result_. The name is
  // recorded in given_ before the value is looked at, and later steps rely on that list to tell
  // given options from values of the settings file.
  bool Take(const Option& option) {
    const std::string name = Canonical(spelling_.prefix + option.name);
    const OptionSpec* spec = FindOption(name);
    if (spec == nullptr) return Fail("unknown option '" + spelling_.prefix + option.name + "'");
    // Also catches a switch that is repeated, and a repetition with the same value.
    if (Given(spec->name)) return Fail(Name(spec->name) + " is given twice");
    given_.push_back(spec->name);
    if (spec->kind == Kind::kSwitch) {
      if (!option.value.empty()) return Fail(Name(spec->name) + " takes no value");
      // Giving a switch can only turn it on. A given switch also counts as given for TakeSettings,
      // so the file cannot turn it off again.
      texts_.*(spec->flag) = true;
      return true;
    }
    if (std::string why = RefuseValue(*spec, option.value); !why.empty()) return Fail(why);
    texts_.*(spec->text) = option.value;
    return true;
  }

  // Why a value cannot be taken for the option, or the empty text.
  std::string RefuseValue(const OptionSpec& spec, const std::string& value) const {
    const std::string name = Name(spec.name);
    switch (spec.kind) {
      case Kind::kNumber:
        // Only the form is checked here, so 0 passes; several columns use it for "none".
        if (!IsDigits(value)) return name + " needs a whole number written in digits, not '" + value + "'";
        break;
      case Kind::kFileName:
        if (value.empty()) return name + " needs a file name";
        break;
      case Kind::kFormat:
        if (FindRecordFormat(value) == nullptr) return name + " needs one of " + FormatNames() + ", not '" + value + "'";
        break;
      case Kind::kItemName:
        if (!naaccr::IsUsableFlagsItem(value))
          return name + " needs the naaccrId of an item of your own (letters and digits), not '" + value + "'";
        break;
      case Kind::kSeparator:
        if (!SeparatorFromName(value)) return name + " needs comma, semicolon or tab, not '" + value + "'";
        break;
      case Kind::kColumnName:
        // The blanks are trimmed for the test only. Take stores the value as it was given.
        if (TrimBlanks(value).empty()) return name + " needs the name of a column of the header";
        // 0 stood for "none" with the fixed-width columns; no header names a column so.
        if (TrimBlanks(value) == "0")
          return name + " needs the name of a column of the header, not 0 (leave the option out instead)";
        break;
      // Take handles switches before it asks for this check, so the case is here only to cover the
      // enumeration.
      case Kind::kSwitch:
        break;
    }
    return "";
  }

  // Takes the values left out from the settings file. A file that cannot be
  // read ends the reading as bad usage, where the usage would not help.
  bool TakeSettingsFile() {
    // Values from the file go into texts_ but not into given_. Checks that walk given_ therefore
    // pass over them: a column in the file that does not belong to the format, or an output file
    // beside a preview, is not refused as the same option would be.
    cvt::ConversionSettings file;
    try {
      file = cvt::ReadSettings(texts_.settings);
    } catch (ZdException& error) {
      result_.status = Status::kBadUsage;
      result_.usageHelps = false;
      // The call path may run over several lines, so it is folded to keep the message on one.
      result_.message = std::string("cannot read the settings file: ") + error.GetMessage() +
                        " (call path: " + OneLineCallPath(error.GetCallPath()) + ")";
      return false;
    }
    // TakeSettings changes texts_ in place and returns the complaint, if there is one. BadUsage
    // puts it into result_, which Read then returns.
    const std::string missing = TakeSettings(file, given_, texts_, spelling_);
    if (missing.empty()) return true;
    BadUsage(missing);
    return false;
  }

  // Why the input, with no format named, was taken for no format it could be.
  std::string InputRefusal() {
    // Without an input there is nothing to look at, and the caller goes on to its own message, in
    // the end that the input is required.
    if (texts_.input.empty()) return "";
    std::string seen = WhyInputIsNotRecognised(texts_.input);
    inputRefused_ = !seen.empty();
    return seen;
  }

  // Chooses the record format when none was named; then every option given
  // must belong to it and every one it requires must be there. When the
  // default format was taken for want of another and lacks its values, the
  // reason is what the input showed, if anything.
  std::string CheckForFormat() {
    // Must be read before the next line, which writes the chosen name into the same text. A format
    // from the settings file counts as named too.
    const bool named = !texts_.format.empty();
    texts_.format = ChooseRecordFormat(texts_.format, texts_.input).name;
    for (const std::string& given : given_) {
      const OptionSpec* spec = FindOption(given);
      if (Belongs(*spec, texts_.format)) continue;
      // An option that does not fit may only show that the input was misjudged, so what the input
      // showed is reported ahead of the option.
      if (!named)
        if (std::string seen = InputRefusal(); !seen.empty()) return seen;
      std::string why = Name(spec->name) + " does not apply to the " + texts_.format + " format";
      if (!named)
        why += " (chosen for this input; give " + SpellValue("format", FirstFormat(*spec), spelling_) +
               " to read it so)";
      return why;
    }
    for (const OptionSpec& spec : kOptions) {
      // A preview writes nothing, so a missing output or report file is no fault there. The input
      // stays required.
      if (!texts_.preview.empty() && IsOneOf(kWrittenFileOptions, spec.name)) continue;
      // The required test comes first for a reason: it keeps the null text pointer of the switches
      // from being used.
      if (spec.required && Belongs(spec, texts_.format) && (texts_.*(spec.text)).empty()) {
        // A missing option that every format needs, such as the output, is reported plainly, since
        // another format would ask for it as well.
        if (!named && spec.format != nullptr)  // a value of the default format's own
          if (std::string seen = InputRefusal(); !seen.empty()) return seen;
        return Name(spec.name) + " is required";
      }
    }
    return "";
  }

  // The ID options are used only for a review file or a preview, and a
  // column needs its length.
  std::string ReviewOptionsProblem() const {
    // Only options that were given are refused here. ID columns that came from the settings file
    // without a review file are let pass.
    if (texts_.review.empty() && texts_.preview.empty()) {
      for (const char* option : kIdOptions)
        if (Given(option)) return Name(option) + " is used only with " + Name("review") + " or " + Name("preview");
      return "";
    }
    // A column of "0" means no ID, so its length does not matter then.
    if (texts_.idCol != "0" && texts_.idLength == "0") return Name("id-col") + " needs " + Name("id-length");
    if (texts_.id2Col != "0" && texts_.id2Length == "0") return Name("id2-col") + " needs " + Name("id2-length");
    return "";
  }

  // A preview reads the first records only and writes no file.
  std::string CheckRunMode() const {
    // No preview means nothing to check. That also leaves a dry run free to name the output,
    // report and review files, although it writes none of them.
    if (texts_.preview.empty()) return "";
    const std::string& count = texts_.preview;
    std::int64_t records = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), records);
    // The digits were checked in Take, but from_chars also reports a number too large for 64 bits,
    // where records would not hold the value. Both ends of the range are allowed: 1 passes, 0 does
    // not.
    if (error != std::errc() || end != count.data() + count.size() || records < 1 || records > kMaxPreviewRecords)
      return Name("preview") + " needs a number of records from 1 to " + std::to_string(kMaxPreviewRecords) +
             ", not '" + count + "'";
    if (texts_.dryRun)
      return Name("preview") + " and " + Name("dry-run") + " do not go together: a preview reads the first records only";
    for (const std::string& given : given_)
      if (IsOneOf(kWrittenFileOptions, given.c_str()))
        return Name(given.c_str()) + " does not go with " + Name("preview") + ", which writes no file";
    return "";
  }

  // Runs only after all checks have passed. CheckRunMode has made sure that a dry run and a
  // preview do not meet here, and that the count is in range, so stoll cannot throw.
  void Finish() {
    Request& request = result_.request;
    request = texts_;
    request.keepCodesSetting = SpellSwitch("only-if-blank", spelling_);
    if (texts_.dryRun) request.purpose = Purpose::kDryRun;
    if (!texts_.preview.empty()) {
      request.purpose = Purpose::kPreview;
      request.previewRecords = std::stoll(texts_.preview);
    }
  }

  // Leaves the status alone; Read sets it through BadUsage. Returning false lets Take fail in one
  // statement.
  bool Fail(std::string why) {
    result_.message = std::move(why);
    return false;
  }

  // An empty reason keeps the message already stored.
  OptionsRead BadUsage(std::string why = "") {
    result_.status = Status::kBadUsage;
    if (!why.empty()) result_.message = std::move(why);
    return result_;
  }

  OptionsRead Refused(std::string why) {
    result_.status = Status::kRefused;
    result_.message = std::move(why);
    return result_;
  }

  // Held by reference, so the spelling must outlive the reader. ReadOptions uses its reader within
  // a single call, which keeps to that.
  const OptionSpelling& spelling_;
  // Filled by the options first and by the settings file second. One reader serves one list of
  // options, as nothing here is reset between readings.
  OptionTexts texts_;
  std::vector<std::string> given_;  // the canonical names of the options given, in order
  bool inputRefused_ = false;
  OptionsRead result_;
};

}  // namespace

// The replacement starts behind the prefix, so dashes in the prefix survive: with the prefix "--"
// and the joiner '_', "in-length" becomes "--in_length".
std::string SpellOption(const char* name, const OptionSpelling& spelling) {
  std::string spelled = spelling.prefix + name;
  std::replace(spelled.begin() + static_cast<std::ptrdiff_t>(spelling.prefix.size()), spelled.end(), '-',
               spelling.joiner);
  return spelled;
}

std::string SpellSwitch(const char* name, const OptionSpelling& spelling) {
  return SpellOption(name, spelling) + spelling.switchOn;
}

// Puts the value between the front end's own start and end marks, so that a suggestion in a
// message can be typed as it stands.
std::string SpellValue(const char* name, const std::string& value, const OptionSpelling& spelling) {
  return SpellOption(name, spelling) + spelling.valueStart + value + spelling.valueEnd;
}

// Each CR LF pair becomes a comma and a blank, so "A\r\nB" gives "A, B". The second index is
// tested before it is read, because a CR may be the last character.
std::string OneLineCallPath(const std::string& callPath) {
  std::string line;
  for (std::size_t i = 0; i < callPath.size(); ++i) {
    if (callPath[i] == '\r' && i + 1 < callPath.size() && callPath[i + 1] == '\n') {
      line += ", ";
      ++i;
    } else {
      line += callPath[i];
    }
  }
  return line;
}

OptionsRead ReadOptions(std::span<const Option> options, const OptionSpelling& spelling) {
  return OptionsReader(spelling).Read(options);
}

// Nothing is converted unless the options were read without a problem. Otherwise the status, bad
// usage or refused, is passed on with the message, and both count as a failure of the settings.
Result ConvertOptions(std::span<const Option> options, RunObserver* observer, const OptionSpelling& spelling) {
  OptionsRead read = ReadOptions(options, spelling);
  if (read.status != Status::kCompleted) {
    Result result;
    result.status = read.status;
    result.failure = Failure::kSettings;
    result.message = std::move(read.message);
    return result;
  }
  return Convert(read.request, observer);
}

// Rows without a format list get an empty text, which stands for every format.
std::vector<OptionHelp> OptionsHelp() {
  std::vector<OptionHelp> help;
  for (const OptionSpec& spec : kOptions)
    help.push_back({spec.name, ValueName(spec.kind), spec.help, spec.format != nullptr ? spec.format : ""});
  return help;
}

}  // namespace icd
