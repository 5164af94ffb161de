// TakeSettings: the options of `convert --settings FILE`.
//
// A settings file keeps eleven of the run's values: the three file names and
// the eight columns and lengths. Each of them that the command line left out is
// taken from the file, exactly as File > Open would put it into the window
// (numbers as read by the lenient INI rules, "0" for an empty one); an option
// given on the command line wins over the file. The conversion column and
// --only-if-blank are not kept in settings files and stay command-line options.
// The review file and the ID columns are taken when the file sets them.
// File names are used as they stand, relative ones against the current folder,
// as the window's Run uses them.
//
// Returns the reason when a file name is still missing (neither on the command
// line nor in the file), else the empty text.
#ifndef ICD_CLI_SETTINGSOPTIONS_H
#define ICD_CLI_SETTINGSOPTIONS_H

#include <string>

#include "cli/ConvertOptions.h"
#include "settings/ConversionSettings.h"

std::string TakeSettings(const cvt::ConversionSettings& file, ConvertOptionsResult& parsed);

#endif  // ICD_CLI_SETTINGSOPTIONS_H
