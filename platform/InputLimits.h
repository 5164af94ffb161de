// InputLimits: every size the program takes from its input, in one place.
//
// An input decides how much of it the program must hold at once: a record, a
// row, a piece of markup, a nesting depth, a header. Each such size has a
// limit here, far above what real registry files need and low enough that
// memory stays small whatever a file holds. An input beyond a limit is
// refused with a message that names the limit and where the input passed it;
// nothing is held beyond the limit on the way there.
#ifndef ICD_PLATFORM_INPUTLIMITS_H
#define ICD_PLATFORM_INPUTLIMITS_H

#include <cstddef>
#include <cstdint>

namespace limits {

// ---- fixed-width records ------------------------------------------------------

// The longest record (input or output length) a fixed-width run takes: a
// record is held whole, and with its line end it fits one block of output.
inline constexpr std::int64_t kLongestFixedWidthRecord = 1000000;

// ---- settings files -----------------------------------------------------------

// The largest settings file read: one is a dozen short lines, and a device or
// pipe that never ends is refused after this much.
inline constexpr long long kLargestSettingsFile = 1 << 20;

// ---- NAACCR XML ---------------------------------------------------------------

// The longest piece of markup held whole: a tag with its attributes, a
// comment, a processing instruction, a declaration, a character reference.
// The XML parser keeps an unfinished one until its end comes; beyond this it
// is refused. Text and CDATA are not held: they stream through whatever their
// length.
inline constexpr std::size_t kLongestXmlMarkup = 1 << 20;

// The deepest nesting of elements: NAACCR XML nests four deep, extensions a
// few more; the parser keeps a little for each open element.
inline constexpr int kDeepestXmlNesting = 1000;

// The longest Tumor, from its start tag to its end tag: a Tumor is held whole
// until its end, so that its items can be changed and added in place. A real
// Tumor, text items included, is some tens of kilobytes.
inline constexpr std::size_t kLongestTumor = 4 << 20;

// The most memory the XML parser may hold: it keeps each distinct element,
// attribute and namespace-prefix name of the document until its end, and a
// little for each open element and each attribute of a tag. Real documents
// use a few dozen names; the other limits above keep the rest well inside.
inline constexpr std::size_t kMostXmlParserMemory = 8 << 20;

// ---- delimited text (CSV) -----------------------------------------------------

// The longest header row (the column names): it is held, and its names kept,
// for the whole run.
inline constexpr std::size_t kLongestCsvHeader = 1 << 20;

// The longest row after the header, line end and quoted line breaks
// included: a row is held whole while it is converted. Usually a quote that
// is never closed, which makes the rest of the file one field.
inline constexpr std::size_t kLongestCsvRow = 4 << 20;

// The most fields in one row, the header included: the place of each field
// of a row is held while the row is converted.
inline constexpr std::size_t kMostCsvFields = 10000;

}  // namespace limits

#endif  // ICD_PLATFORM_INPUTLIMITS_H
