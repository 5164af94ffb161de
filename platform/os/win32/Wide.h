// Text at the Windows edge: the program keeps every text in UTF-8 and hands
// the wide (UTF-16) calls of Windows their own form.
//
// Guarantees: conversions are lossless for every valid text in either form.
// A narrow text that is not valid UTF-8 (a name an older program kept in the
// ANSI code page) is read in the ANSI code page, so that such a name leads to
// the file it named there; an invalid wide sequence becomes U+FFFD rather
// than being cut off. WidePath also makes a name of any length usable by the
// file calls: a name whose full path is too long for the classic limit
// (however short the name as given) is made absolute and given the prefix
// that lifts the limit, so the only limit left is the one Windows imposes.
#pragma once

#include <string>

namespace os::win32 {

std::wstring Wide(const char* utf8);
std::wstring Wide(const std::string& utf8);
std::string Utf8(const wchar_t* wide);
std::string Utf8(const wchar_t* wide, std::size_t length);

// A UTF-8 file name in the form the wide file calls accept at any length.
std::wstring WidePath(const char* utf8);

}  // namespace os::win32
