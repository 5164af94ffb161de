// ZdFileName: a file name held as its four parts, drive, directory, file name
// and extension, whose concatenation is always the whole path.
//
// Guarantees:
// - Set() makes the path absolute through the operating system (no length
//   limit) and splits it; SetFromAbsolute() splits a given absolute text
//   without asking the operating system, so the splitting rules of either path
//   style can be exercised on any machine.
// - The path style is fixed when the object is made.  Windows style knows drive
//   letters ("C:"), network names ("\\server\share") and the backslash
//   separator; POSIX style has the separator "/" and an empty drive.
// - After a split: the drive is empty, ends with ":" or begins with two
//   backslashes; the directory is empty or ends with the separator; the
//   extension is empty or begins with ".".  A dot is an extension separator
//   only when no character that cannot occur in a file name follows it.
// - Errors are ZdExceptions carrying the call path.  When a split fails, the
//   parts set before the failure keep their new values (extension, file name,
//   drive, directory are set in that order).
// - GetFullPath, GetLocation and GetFileNameAndExtension return a text owned by
//   the object, valid until the next of these calls or its destruction.
#pragma once

#include <initializer_list>

#include "ZdString.h"

// How paths of one operating system are written.
struct ZdPathStyle {
  char separator;  // between folders
  bool hasDrives;  // drive letters and network names exist
};

inline constexpr ZdPathStyle ZdWindowsPathStyle{'\\', true};
inline constexpr ZdPathStyle ZdPosixPathStyle{'/', false};
#ifdef _WIN32
inline constexpr const ZdPathStyle& ZdNativePathStyle = ZdWindowsPathStyle;
#else
inline constexpr const ZdPathStyle& ZdNativePathStyle = ZdPosixPathStyle;
#endif

class ZdFileName {
 public:
  explicit ZdFileName(const char* sPath = nullptr, const ZdPathStyle& style = ZdNativePathStyle);
  ZdFileName(const ZdFileName& rhs);
  ZdFileName& operator=(const ZdFileName& rhs);
  virtual ~ZdFileName() = default;

  // The four parts of rhs, through the four part setters.
  void Copy(const ZdFileName& rhs);

  // All four parts from the path made absolute; the empty text empties them.
  void Set(const char* sPath);
  // All four parts from a text that is already absolute (trimmed, not resolved).
  void SetFromAbsolute(const char* sAbsolutePath);
  // Drive and directory from a location text, not made absolute; file name and
  // extension keep their values.
  void SetLocation(const char* sLocation);

  void SetDrive(const char* sDrive);
  void SetDirectory(const char* sDirectory);
  void SetFileName(const char* sFileName);
  void SetExtension(const char* sExtension);

  // Resolves the full path against the current directory and sets it again.
  void ConvertToAbsolutePath();

  const char* GetFullPath();
  const char* GetLocation();
  const char* GetFileNameAndExtension();
  const char* GetDrive() const { return gDrive.GetCString(); }
  const char* GetDirectory() const { return gDirectory.GetCString(); }
  const char* GetFileName() const { return gFileName.GetCString(); }
  const char* GetExtension() const { return gExtension.GetCString(); }
  const ZdPathStyle& GetStyle() const { return gStyle; }

 private:
  void Split(const char* sAbsolutePath);
  void SplitExtension(ZdString& working);
  void SplitFileName(ZdString& working);
  void SplitDriveAndDirectory(ZdString& working);
  int32_t DriveLength(const ZdString& working) const;
  const char* Build(std::initializer_list<const ZdString*> parts);

  ZdString gDrive;
  ZdString gDirectory;
  ZdString gFileName;
  ZdString gExtension;
  ZdString gScratch;
  ZdPathStyle gStyle;
};
