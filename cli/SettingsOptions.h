// TakeSettings: the options of `convert --settings FILE`.
//
// A settings file keeps eleven of the run's values: the three file names and
// the eight columns and lengths. Each of them that the command line left out is
// taken from the file, exactly as File > Open would put it into the window
// (numbers as read by the lenient INI rules, "0" for an empty one); an option
// given on the command line wins over the file. The conversion column is not
// kept in settings files and stays a command-line option. The review file and
// the ID columns are taken when the file sets them, and so are the record
// format, the separator and column names of delimited text (a separator other
// than comma, semicolon or tab is refused) and the only-if-blank option
// ("Only If Blank = 1"; --only-if-blank on the command line turns it on
// whatever the file says).
// File names are used as they stand, relative ones against the current folder,
// as the window's Run uses them.
//
// Returns the reason when a file name is still missing (neither on the command
// line nor in the file) or a value cannot be used, else the empty text.
#ifndef ICD_CLI_SETTINGSOPTIONS_H
#define ICD_CLI_SETTINGSOPTIONS_H

#include <string>

#include "cli/ConvertOptions.h"
#include "settings/ConversionSettings.h"

std::string TakeSettings(const cvt::ConversionSettings& file, ConvertOptionsResult& parsed);

#endif  // ICD_CLI_SETTINGSOPTIONS_H
