// FuzzFiles: a private scratch folder for one fuzzing process and the few file
// operations the targets need. The folder is made once (in memory under /dev/shm when it can be, else under $TMPDIR or /tmp;
// $ICD_FUZZ_TMPDIR chooses another)
// and removed when the process ends, so a long fuzzing session leaves nothing
// behind; every target rewrites its files on each input.
#ifndef ICD_FUZZ_FUZZFILES_H
#define ICD_FUZZ_FUZZFILES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzfiles {

// The absolute name of `leaf` in the process's scratch folder.
std::string Path(const char* leaf);

// Replaces the file's content by the bytes given; aborts when it cannot.
void Put(const std::string& path, const std::uint8_t* data, std::size_t size);
void Put(const std::string& path, const std::string& bytes);

// The whole content of a file; `exists` tells a missing file from an empty one.
std::string Get(const std::string& path, bool* exists = nullptr);

// Removes the file when it is there.
void Remove(const std::string& path);

// The names of the files in the scratch folder, sorted: a run that must leave
// no temporary file behind can be checked with it.
std::vector<std::string> Entries();

// The model of reading bytes in Windows text mode: every CR dropped, the first
// Ctrl-Z ends the text.
std::string TextModeContent(const std::string& bytes);

}  // namespace fuzzfiles

#endif  // ICD_FUZZ_FUZZFILES_H
