/*
 * Checks that a VCL filter string, with descriptions and patterns in turn between bars, is parsed
 * into entries and rendered in two forms: as Qt name filters, and as one string with a NUL after
 * each part. A last test covers the default extension, which is cut down to the bare suffix.
 */
#include "vcl/FileFilter.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> QtFilters(const std::string& filter) {
  std::vector<std::string> out;
  for (const vcl::TFilterEntry& entry : vcl::ParseFilter(filter)) out.push_back(vcl::QtNameFilter(entry));
  return out;
}

TEST(FileFilter, TranslatesVclFiltersToQtNameFilters) {
  using List = std::vector<std::string>;
  struct Case {
    std::string vcl;
    List qt;
  } cases[] = {
      {"All Files (*.*)|*.*", {"All Files (*.*) (*)"}},
      {"Conversion Settings (*.cvt)|*.cvt", {"Conversion Settings (*.cvt) (*.cvt)"}},
      {"Text|*.txt;*.dat|All|*.*", {"Text (*.txt *.dat)", "All (*)"}},
      {"Dangling description", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(QtFilters(c.vcl), c.qt) << c.vcl;
}

TEST(FileFilter, WindowsDialogsGetNulSeparatedPairs) {
  using namespace std::string_literals;
  // The s suffix keeps the NULs inside the expected strings, where a plain literal would end at
  // its first NUL. An empty pattern turns into *.*, and no entries give an empty string without a
  // closing NUL.
  struct Case {
    std::string vcl, windows;
  } cases[] = {
      {"All Files (*.*)|*.*", "All Files (*.*)\0*.*\0\0"s},
      {"Text|*.txt;*.dat|All|*.*", "Text\0*.txt;*.dat\0All\0*.*\0\0"s},
      {"No pattern|", "No pattern\0*.*\0\0"s},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::NulSeparatedFilter(vcl::ParseFilter(c.vcl)), c.windows) << c.vcl;
}

TEST(FileFilter, DefaultExtensionIsTheBareSuffix) {
  for (const char* given : {"*.cvt", ".cvt", "cvt"}) EXPECT_EQ(vcl::DefaultSuffix(given), "cvt") << given;
  EXPECT_EQ(vcl::DefaultSuffix(""), "");
  EXPECT_EQ(vcl::DefaultSuffix("*.*"), "");
}

}  // namespace
