// TempFolder: a fresh folder under the system's temporary folder for one
// test, removed with everything in it when the test ends; plus small helpers
// to put and get whole files as bytes.
#ifndef ICD_TESTS_SUPPORT_TEMPFOLDER_H
#define ICD_TESTS_SUPPORT_TEMPFOLDER_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

class TempFolder {
 public:
  // A new folder of a name nobody else holds (creating it is the test).
  TempFolder() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = base / ("icdtest-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("cannot create a temporary folder");
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Joined with "/", which every OS (Windows too) takes as a separator, so a
  // test can spell the name it expects in messages the same way everywhere.
  std::string operator/(const std::string& name) const { return path_.string() + "/" + name; }

 private:
  std::filesystem::path path_;
};

// A name as the system spells it once made absolute: on Windows with
// backslashes, elsewhere as it is.
inline std::string NativeName(const std::string& name) {
  return std::filesystem::path(name).make_preferred().string();
}

// The file-system path of a UTF-8 name (on Windows a path is wide, and a
// narrow name would be read in the ANSI code page).
inline std::filesystem::path Utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline void PutFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string GetFile(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each file of the folder, "NAME BYTES", sorted: two listings are equal when
// no file was created, changed or removed in between.
inline std::vector<std::string> FolderListing(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename().string() + " " + GetFile(entry.path().string()));
  std::sort(names.begin(), names.end());
  return names;
}

#endif  // ICD_TESTS_SUPPORT_TEMPFOLDER_H
