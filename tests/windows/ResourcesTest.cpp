// Every program carries the same resources (one template): the program's
// icon, a manifest and version information naming it and the project's
// version, so that Explorer shows the icon and the file's properties, and
// Windows reads the manifest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Process.h"

namespace {

// A text of the file's version information, or "" when it has none.
std::string VersionText(const std::wstring& file, const wchar_t* name) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return "";
  std::vector<char> info(size);
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, info.data())) return "";
  wchar_t* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!::VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
    return "";
  return os::win32::Utf8(value);
}

TEST(ProgramResources, EveryProgramCarriesTheIconAManifestAndItsVersion) {
  struct Program {
    const char* path;
    const char* name;
  } const programs[] = {{ICD_PROGRAM, "icdconvert"}, {ICD_WINDOW_PROGRAM, "icdconvert-window"}};
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    const std::wstring file = Wide(p.path);
    EXPECT_EQ(VersionText(file, L"ProductVersion"), ICD_VERSION);
    EXPECT_EQ(VersionText(file, L"OriginalFilename"), std::string(p.name) + ".exe");
    EXPECT_NE(VersionText(file, L"FileDescription").find("ICD-O-2 to ICD-O-3 File Conversion"), std::string::npos);
    HMODULE module =
        ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(::FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr) << "no icon";
    EXPECT_NE(::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr) << "no manifest";
    ::FreeLibrary(module);
  }
}

}  // namespace
