// The options of a request as texts, and the values a settings file gives
// the options left out.
//
// A settings file keeps eleven of the run's values: the three file names and
// the eight columns and lengths. Each of them that the options left out is
// taken from the file, exactly as File > Open would put it into the window
// (numbers as read by the lenient INI rules, "0" for an empty one); an option
// given wins over the file. The conversion column is not kept in settings
// files. The review file and the ID columns are taken when the file sets
// them, and so are the record format, the separator and column names of
// delimited text (a separator other than comma, semicolon or tab is refused)
// and the only-if-blank option ("Only If Blank = 1"; the option given turns
// it on whatever the file says). File names are used as they stand, relative ones against
// the current folder, as the window's Run uses them.
#ifndef ICD_LIBRARY_SETTINGSOPTIONS_H
#define ICD_LIBRARY_SETTINGSOPTIONS_H

#include <string>
#include <vector>

#include "library/IcdConvert.h"
#include "settings/ConversionSettings.h"

namespace icd {

// Every option's text as given (the request's own, and the options that
// only choose what the request is for).
struct OptionTexts : Request {
  std::string settings;  // a conversion settings file, empty when none
  std::string preview;   // the records a preview shows; empty when not asked
  bool dryRun = false;
};

// Fills the options not `given` (canonical names) from the settings file.
// Returns the reason when a file name is still missing (neither given nor in
// the file, and needed) or a value cannot be used, else the empty text.
std::string TakeSettings(const cvt::ConversionSettings& file, const std::vector<std::string>& given,
                         OptionTexts& texts, const OptionSpelling& spelling);

}  // namespace icd

#endif  // ICD_LIBRARY_SETTINGSOPTIONS_H
