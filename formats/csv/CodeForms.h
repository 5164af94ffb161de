// CodeForms: the ICD-O-2 codes of one record of delimited text, read from the
// values of its columns into the engine's working texts.
//
// Only forms that can be read one way are read; any other value goes to the
// engine as an invalid code (it is flagged and counted, never guessed at):
//
// - site: a value of four characters as it stands ("C509", "c509"; the
//   engine judges it), or the written form with a point: "C" or "c", two
//   digits, ".", one digit ("C50.9" is read as "C509").
// - histology: a value of four characters as it stands ("8140"), or four
//   characters, "/" and one character, the behavior carried with it
//   ("8140/3" is read as histology "8140" and behavior "3").
// - behavior: a value of one character. An empty value, or no behavior
//   column, means the behavior is not given there.
//
// The behavior is the one the behavior column gives or the one the histology
// carries; when both give one and they differ, the record's behavior is
// invalid. When neither gives one it is invalid too (the engine finds it
// empty). Blanks around a value are never part of it.
#ifndef ICD_FORMATS_CSV_CODEFORMS_H
#define ICD_FORMATS_CSV_CODEFORMS_H

#include <string>
#include <string_view>

#include "batch/RecordRun.h"

// Fills codes.site, codes.histology and codes.behavior; and texts, when
// given, with the values as they stand for a person to see (views of the
// arguments): the behavior is the behavior column's, or the one the
// histology carries when that column is blank.
void ReadCodes(std::string_view site, std::string_view histology, std::string_view behavior, RecordCodes& codes,
               RecordCodeTexts* texts = nullptr);

// Fills codes.newHistology from the record's ICD-O-3 histology value, for the
// rule that recodes only records whose ICD-O-3 histology is blank: a value
// read as a histology gives its four characters; any other value gives four
// blanks when it is blank by that rule and a non-blank stand-in when not.
// scratch is working space.
void ReadCurrentHistology(std::string_view value, RecordCodes& codes, std::string& scratch);

#endif  // ICD_FORMATS_CSV_CODEFORMS_H
