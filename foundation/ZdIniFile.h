// ZdIniFile: an INI document bound to one file, held in memory as a list of
// sections.
//
// Guarantees:
// - Binding (SetName or the constructor with a file name) makes the name
//   absolute and keeps the file open until the document is destroyed or bound
//   again.  A missing file is created only when the caller asks for it;
//   otherwise it is a ZdFileException "\"<name>\" does not exist.".
// - Opening indexes the section headers; a section's entries are read at once
//   or when the section is first asked for.  Every read of the file holds a
//   whole-file READ lock, released on every exit.
// - Section names and keys are matched without regard to ASCII letter case;
//   the first match in list order wins.  A section of a name that occurs more
//   than once is filled from its own header, also when loaded on demand.
// - Write() replaces the file atomically: the text goes to a temporary file in
//   the document's own folder, created exclusively with the document's
//   permissions, which is flushed to disk and renamed over the document
//   (os::FileReplacement, as for every file this program saves).  After a
//   failure at any point the file holds its old content whole, no temporary
//   file is left behind and the document stays open on it.  A write that
//   replaced the file succeeds, also when the file cannot be opened again
//   afterwards (the document then holds its sections in memory only).
// - A UTF-8 byte-order mark at the start of the file is not part of its
//   first line, so a header written by an editor that adds one is found.
// - Destroying the document never writes.  Any byte sequence in the file
//   gives a document or a ZdException; errors carry this class's call path.
#pragma once

#include <cstdint>

#include "OsReplace.h"
#include "ZdIO.h"
#include "ZdIniSection.h"
#include "ZdOwnedText.h"
#include "ZdVector.h"

class ZdIniFile {
 public:
  // The flags value for a document that is only read.
  static constexpr uint32_t kReadFlags = 0x301;

  ZdIniFile();
  // lMaxBytes above 0 bounds the file: reading a longer one raises (see
  // ZdIO::SetReadLimit), so no file, however large or endless, is read past it.
  ZdIniFile(const char* sFileName, bool bLoadAll, bool bCreate, uint32_t lFlags = kReadFlags,
            int64_t lMaxBytes = 0);
  ZdIniFile(const ZdIniFile&) = delete;
  ZdIniFile& operator=(const ZdIniFile&) = delete;
  virtual ~ZdIniFile();

  // Binds the document to a file: absolute name, created if missing when
  // bCreate is set, opened with lFlags.  The sections in memory stay.
  void SetName(const char* sFileName, bool bCreate, uint32_t lFlags = kReadFlags);
  // The absolute file name, or null while unbound.
  const char* GetName() const { return gFileName.Get(); }

  int32_t GetNumSections() const;
  // The section of this name, read from the file first if needed; a name that
  // is not there gives a new empty section in memory.  Null for a null or
  // empty name.
  ZdIniSection* GetSection(const char* sSectionName);
  ZdIniSection* GetSection(int32_t lIndex);
  // Index of the first section from lStart whose name matches (the whole name,
  // or with bPrefix its beginning), or -1.
  int32_t GetSectionIndex(const char* sSectionName, int32_t lStart = 0, bool bPrefix = false) const;
  const char* GetSectionName(int32_t lIndex) const;
  // Takes ownership of pSection and marks it loaded; a section of the same name
  // raises "Section already exists." and stays the caller's.
  void AddSection(ZdIniSection* pSection);
  ZdIniSection* AddSection(const char* sSectionName);
  // Deletes every section in memory; the file is not touched.
  void Clear();

  void LoadSectionNames(bool bLoadAll);
  void LoadSection(ZdIniSection& section);
  void LoadUnLoadedSections();
  // Moves to the next section header of the file, leaving it unread; false at
  // the end of the file.
  bool SeekToNextSection();

  // Replaces the file by the sections in memory (unloaded ones first read
  // when bLoadFirst is set), then opens it again with lFlags.
  void Write(bool bLoadFirst = true, uint32_t lFlags = kReadFlags);

 private:
  ZdString ReadHeader();
  // Moves to the start of the file's text: offset 0, or past a UTF-8
  // byte-order mark.
  void SeekToText();
  int32_t IndexOf(const ZdIniSection& section) const;
  void WriteSectionsTo(const os::FileReplacement& replacement);
  void ReopenQuietly(uint32_t lFlags);

  ZdIO gFile;
  ZdOwnedText gFileName;
  ZdPointerVector<ZdIniSection, ZdVector<ZdIniSection*> > gSections;
};
