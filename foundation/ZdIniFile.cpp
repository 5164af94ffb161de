/*
 * Binds a list of sections to one open file, fills them on demand and writes them back as a whole.
 * Loading goes from header to header: SeekToNextSection stops before one, ReadHeader consumes it,
 * and the section then reads its own lines up to the next. These steps share the position of
 * gFile, so their order matters. A section may stay in the list with only its name until it is
 * asked for by index or a write loads the rest. Changes stay in memory until Write replaces the
 * file.
 */
#include "ZdIniFile.h"

#include <cstring>
#include <memory>
#include <string>

#include "OsReplace.h"
#include "ZdException.h"
#include "ZdFileName.h"
#include "ZdIniText.h"
#include "ZdText.h"

namespace {

const char kModule[] = "ZdIniFile";
const uint32_t kTempFlags = 0x03;  // read, write

// Holds a whole-file READ lock on an open file for the life of the object.
class ReadLock {
 public:
  // If Lock throws, the object was never built and its destructor does not run, so no lock is
  // released that was not taken.
  explicit ReadLock(ZdIO& file) : file_(file) { file_.Lock(ZDIO_LOCK_READ, 0, 0); }
  ~ReadLock() {
    // The destructor may run while another exception is unwinding, and a second one leaving it
    // would end the program.
    try {
      file_.UnLock(ZDIO_LOCK_READ, 0, 0);
    } catch (...) {
      // Closing the file releases the lock in any case.
    }
  }
  // A copy would unlock the region a second time.
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;

 private:
  ZdIO& file_;
};

// Gives an unnamed section the empty text, because strcmp must not be handed a null.
const char* NameOf(const ZdIniSection& section) { return section.GetName() == nullptr ? "" : section.GetName(); }

}  // namespace

ZdIniFile::ZdIniFile() {
  ZdCallPath("ZdIniFile()", kModule, [] {});
}

ZdIniFile::ZdIniFile(const char* sFileName, bool bLoadAll, bool bCreate, uint32_t lFlags, int64_t lMaxBytes) {
  ZdCallPath("Constructor()", kModule, [&] {
    // Set first, so that the limit is in force when LoadSectionNames reads the file.
    gFile.SetReadLimit(lMaxBytes);
    SetName(sFileName, bCreate, lFlags);
    LoadSectionNames(bLoadAll);
  });
}

ZdIniFile::~ZdIniFile() {
  try {
    gFile.Close();
  } catch (...) {
    // The document never writes; a close that fails loses nothing.
  }
}

void ZdIniFile::SetName(const char* sFileName, bool bCreate, uint32_t lFlags) {
  ZdCallPath("SetName()", kModule, [&] {
    ZdFileName name;
    name.Set(sFileName);
    // From here on GetName() is the absolute path. The opening below and a later Write both use
    // it, so a change of the working directory in between does no harm.
    gFileName.Set(name.GetFullPath());
    if (!ZdIO::Exists(GetName())) {
      if (!bCreate) ThrowZdFileException("\"%s\" does not exist.", kModule, GetName(), sFileName);
      ZdIO::Create(GetName());
    }
    gFile.Open(GetName(), lFlags);
  });
}

int32_t ZdIniFile::GetNumSections() const {
  return ZdCallPath("GetNumSections()", kModule, [&] { return gSections.GetNumElements(); });
}

ZdIniSection* ZdIniFile::GetSection(const char* sSectionName) {
  return ZdCallPath("GetSection(char *sSectionName)", kModule, [&]() -> ZdIniSection* {
    if (sSectionName == nullptr || *sSectionName == '\0') return nullptr;
    int32_t index = GetSectionIndex(sSectionName, 0, false);
    // The same search has just failed from index 0, so AddSection cannot meet a duplicate here.
    if (index < 0) return AddSection(sSectionName);
    return GetSection(index);
  });
}

ZdIniSection* ZdIniFile::GetSection(int32_t lIndex) {
  return ZdCallPath("GetSection(long lIndex)", kModule, [&] {
    ZdIniSection* section = gSections.GetElement(lIndex);
    // Sections added by the caller are already marked loaded and need no file. If the header is no
    // longer in the file, the section comes back as it is, still unloaded, and the next access
    // searches again.
    if (!section->GetLoaded()) {
      if (GetName() == nullptr)
        ThrowZdException("Cannot load section %ld without a file", kModule, static_cast<long>(lIndex));
      LoadSection(*section);
    }
    return section;
  });
}

int32_t ZdIniFile::GetSectionIndex(const char* sSectionName, int32_t lStart, bool bPrefix) const {
  return ZdCallPath("GetSectionIndex()", kModule, [&]() -> int32_t {
    if (sSectionName == nullptr) return -1;
    ZdString search;
    // Stored names carry brackets, so the search text gets them too: "paths" becomes "[paths]", or
    // "[paths" with bPrefix. A given "[paths]" loses its "]" for a prefix search, so that it also
    // matches "[paths.old]".
    if (sSectionName[0] != '[') {
      search << "[" << sSectionName;
      if (!bPrefix) search << "]";
    } else {
      search = sSectionName;
      if (bPrefix && search.EndsWith(']')) search.Truncate(search.GetLength() - 1);
    }
    for (int32_t i = lStart < 0 ? 0 : lStart; i < gSections.GetNumElements(); ++i) {
      const char* name = gSections.GetElement(i)->GetName();
      if (name == nullptr) continue;
      if (bPrefix ? ZdBeginsWithNoCase(name, search.GetCString()) : ZdEqualNoCase(name, search.GetCString()))
        return i;
    }
    return -1;
  });
}

const char* ZdIniFile::GetSectionName(int32_t lIndex) const {
  return ZdCallPath("GetSectionName()", kModule, [&] { return gSections.GetElement(lIndex)->GetName(); });
}

void ZdIniFile::AddSection(ZdIniSection* pSection) {
  ZdCallPath("AddSection(ZdIniSection *pSection)", kModule, [&] {
    if (pSection == nullptr) ThrowZdException("Null pointer", kModule);
    // Tested before anything changes, so a refused section is untouched and stays the caller's. A
    // null name finds nothing and passes.
    if (GetSectionIndex(pSection->GetName(), 0, false) >= 0) ThrowZdException("Section already exists.", kModule);
    pSection->SetLoaded(true);
    gSections.AddElement(pSection);
  });
}

ZdIniSection* ZdIniFile::AddSection(const char* sSectionName) {
  return ZdCallPath("AddSection(char *sSectionName)", kModule, [&] {
    // The unique_ptr deletes the section if the call below throws; release() then leaves the list
    // as its only owner.
    auto section = std::make_unique<ZdIniSection>(sSectionName);
    AddSection(section.get());
    return section.release();
  });
}

void ZdIniFile::Clear() {
  ZdCallPath("Clear()", kModule, [&] { gSections.RemoveAllElements(); });
}

bool ZdIniFile::SeekToNextSection() {
  return ZdCallPath("SeekToNextSection()", kModule, [&] {
    if (GetName() == nullptr) ThrowZdException("Cannot find section without a file", kModule);
    ZdString line;
    for (;;) {
      // Taken before the line is read, so that Seek can go back to the start of a header and
      // ReadHeader gets it whole.
      int64_t position = gFile.GetPosition();
      if (gFile.ReadLine(line) == 0) return false;
      ZdTrimmedRange range = ZdFindTrimmed(line.GetCString(), line.GetLength());
      if (ZdIsHeader(line.GetCString() + range.start, range.length)) {
        gFile.Seek(position, 0);
        return true;
      }
    }
  });
}

// Reads the header line that SeekToNextSection stopped at.
ZdString ZdIniFile::ReadHeader() {
  ZdString line;
  gFile.ReadLine(line);
  return ZdTrimmedCopy(line.GetCString());
}

void ZdIniFile::SeekToText() {
  static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
  char start[3];
  gFile.Seek(0, 0);
  // The length is tested first because the array is not filled by a short read. A file of fewer
  // than three bytes, or one with other bytes in front, starts its text at offset 0.
  if (gFile.Read(start, 3, false) != 3 || std::memcmp(start, kByteOrderMark, 3) != 0) gFile.Seek(0, 0);
}

void ZdIniFile::LoadSectionNames(bool bLoadAll) {
  ZdCallPath("LoadSectionNames()", kModule, [&] {
    ReadLock lock(gFile);
    // The byte-order mark can stand only at offset 0; from any other position the scan goes on
    // where the file is.
    if (gFile.GetPosition() == 0) SeekToText();
    while (SeekToNextSection()) {
      auto section = std::make_unique<ZdIniSection>(ReadHeader().GetCString());
      // Stops before the next header, where the loop picks up again. Without bLoadAll,
      // SeekToNextSection passes over the entry lines instead.
      if (bLoadAll) section->LoadSection(gFile);
      gSections.AddElement(section.get());
      // Ownership is given up only after the list has the pointer; a throw before that deletes the
      // section.
      section.release();
    }
  });
}

// Compares addresses because names may repeat. A section outside the list gives the list's length,
// so LoadSection then counts every entry of that name as an earlier one.
int32_t ZdIniFile::IndexOf(const ZdIniSection& section) const {
  for (int32_t i = 0; i < gSections.GetNumElements(); ++i)
    if (gSections.GetElement(i) == &section) return i;
  return gSections.GetNumElements();
}

// The n-th section of a repeated name in the list is filled from the n-th
// header of that name in the file.
void ZdIniFile::LoadSection(ZdIniSection& section) {
  ZdCallPath("LoadSection()", kModule, [&] {
    const char* name = NameOf(section);
    int32_t earlier = 0;
    for (int32_t i = 0, self = IndexOf(section); i < self; ++i)
      if (std::strcmp(NameOf(*gSections.GetElement(i)), name) == 0) ++earlier;
    ReadLock lock(gFile);
    // Earlier reads may have left the file anywhere, and the headers must be counted from the top.
    SeekToText();
    while (SeekToNextSection()) {
      // The counter moves only when the name matches, because && stops before it otherwise. With
      // two earlier sections of this name, the matches see 2, 1 and 0, and the third one is
      // loaded. Case counts here, unlike in GetSectionIndex.
      if (std::strcmp(ReadHeader().GetCString(), name) == 0 && earlier-- == 0) {
        section.LoadSection(gFile);
        break;
      }
    }
  });
}

void ZdIniFile::LoadUnLoadedSections() {
  ZdCallPath("LoadUnLoadedSections()", kModule, [&] {
    ReadLock lock(gFile);
    SeekToText();
    const int32_t count = gSections.GetNumElements();
    // One pass walks list and file in step, and i moves only on a match. With sections [a], [c] in
    // the list and headers [a], [b], [c] in the file, [b] is passed over and [c] fills the second.
    // This needs the list in file order, with sections that exist only in memory at its end.
    for (int32_t i = 0; i < count && SeekToNextSection();) {
      ZdIniSection* section = gSections.GetElement(i);
      ZdString header = ReadHeader();
      if (section->GetName() == nullptr || std::strcmp(header.GetCString(), NameOf(*section)) != 0) continue;
      if (!section->GetLoaded()) section->LoadSection(gFile);
      ++i;
    }
  });
}

// The text goes to the opened temporary file of a replacement beside the file
// it replaces, so that the final rename never crosses a file system.
void ZdIniFile::Write(bool bLoadFirst, uint32_t lFlags) {
  ZdCallPath("Write()", kModule, [&] {
    if (GetName() == nullptr) ThrowZdException("Cannot write a document without a file", kModule);
    // Needs gFile still open, so it must come before the Close below.
    if (bLoadFirst) LoadUnLoadedSections();
    os::FileReplacement replacement;
    const auto refused = [&] {
      ThrowZdSystemException("Could not replace \"%s\" -- ", false, kModule, replacement.Target().c_str());
    };
    try {
      // A descriptor kept open across the rename would still refer to the old content.
      gFile.Close();
      if (!replacement.Begin(GetName())) refused();
      // A section that refuses to be written throws here, before Commit, so the old file is not
      // replaced.
      WriteSectionsTo(replacement);
      if (!replacement.Commit()) refused();
    } catch (...) {
      // The old file is whole (the replacement removes the temporary file):
      // keep the document open on it.
      ReopenQuietly(lFlags);
      throw;
    }
    // The new file stands: a failure to open it again cannot undo that, and
    // is not the write's (the sections stay in memory).
    ReopenQuietly(lFlags);
  });
}

void ZdIniFile::ReopenQuietly(uint32_t lFlags) {
  try {
    // Runs inside the catch handler of Write as well, where a new exception would take the place
    // of the one to be rethrown.
    gFile.Open(GetName(), lFlags);
  } catch (ZdException&) {
    // The write's own outcome is the one to report.
  }
}

void ZdIniFile::WriteSectionsTo(const os::FileReplacement& replacement) {
  ZdIO temp;
  temp.OpenDescriptor(replacement.Descriptor(), replacement.TempName().c_str(), kTempFlags);
  // A section without lines writes nothing, so it is no longer in the file after a write.
  for (int32_t i = 0; i < gSections.GetNumElements(); ++i) gSections.GetElement(i)->Write(temp);
  temp.Close();  // the replacement writes it through to the disk
}
