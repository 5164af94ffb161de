// Texts across the edge: UTF-8 inside the program, UTF-16 in Win32 calls.
#include <vector>

#include "vcl/win32/Win32Handles.h"

namespace vcl {

std::wstring Wide(const std::string& text) {
  // MultiByteToWideChar fails on a length of zero, so empty text returns early.
  if (text.empty()) return {};
  // Without a buffer the call only counts UTF-16 units; the second call fills them. The explicit
  // byte count adds no terminator: the two bytes of U+00E9 give length 1.
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(std::size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const wchar_t* text, std::size_t length) {
  if (length == 0) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
  std::string narrow(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, int(length), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string WindowText(HWND window) {
  std::vector<wchar_t> text(std::size_t(GetWindowTextLengthW(window)) + 1);
  // The count returned leaves out the null and can be smaller than the length announced, so it
  // sizes the result.
  int length = GetWindowTextW(window, text.data(), int(text.size()));
  return Utf8(text.data(), std::size_t(length));
}

}  // namespace vcl
