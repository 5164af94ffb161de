/*
 * Splits a path into drive, directory, file name and extension, and joins them again on request.
 * Each split works on a trimmed copy that is shortened from the right and then from the left, and
 * every part is stored through its setter, which adds a missing colon, separator or dot. The path
 * style chooses the separator and whether drives are looked for. Public operations run inside
 * ZdCallPath, so an error lists the calls it passed through.
 */
#include "ZdFileName.h"

#include <cstring>
#include <string>

#include "OsPath.h"
#include "ZdException.h"
#include "ZdText.h"

namespace {

const char kModule[] = "ZdFileName";

// Characters that cannot occur in a file name or extension: a dot followed by
// any of them does not start an extension.
const char kNameStops[] = "<>:\"/\\|";

bool HasNameStop(const char* text) { return std::strpbrk(text, kNameStops) != nullptr; }

// The message is used as a format, so it must hold no percent signs.
void RequireText(const char* text, const char* message) {
  if (text == nullptr) ThrowZdException(message, kModule);
}

}  // namespace

// The style is set before the body runs because splitting depends on it. A null path leaves all
// four parts empty.
ZdFileName::ZdFileName(const char* sPath, const ZdPathStyle& style) : gStyle(style) {
  ZdCallPath("Constructor", kModule, [&] {
    if (sPath != nullptr) Set(sPath);
  });
}

ZdFileName::ZdFileName(const ZdFileName& rhs) : gStyle(rhs.gStyle) {
  ZdCallPath("Copy Constructor", kModule, [&] { Copy(rhs); });
}

ZdFileName& ZdFileName::operator=(const ZdFileName& rhs) {
  ZdCallPath("Assignment operator", kModule, [&] {
    // Leaves only the lambda; the operator still returns *this.
    if (this == &rhs) return;
    // The style comes first because SetDirectory, called by Copy, closes the directory with the
    // current style's separator.
    gStyle = rhs.gStyle;
    Copy(rhs);
  });
  return *this;
}

void ZdFileName::Copy(const ZdFileName& rhs) {
  ZdCallPath("Copy", "ZdFilename", [&] {
    SetDrive(rhs.GetDrive());
    SetDirectory(rhs.GetDirectory());
    SetFileName(rhs.GetFileName());
    SetExtension(rhs.GetExtension());
  });
}

void ZdFileName::Set(const char* sPath) {
  ZdCallPath("Set()", kModule, [&] {
    RequireText(sPath, "Null pointer");
    // Stays empty for an empty path, and splitting it then empties all four parts.
    std::string absolute;
    if (*sPath != '\0' && !os::FullPathName(sPath, absolute))
      ThrowZdSystemException("Could not get full path name -- ", false, kModule);
    Split(absolute.c_str());
  });
}

void ZdFileName::SetFromAbsolute(const char* sAbsolutePath) {
  ZdCallPath("SetFromAbsolute()", kModule, [&] {
    RequireText(sAbsolutePath, "Null pointer");
    Split(sAbsolutePath);
  });
}

// The whole text counts as a location, with no file name taken off: in Windows style "C:\data"
// gives drive "C:" and directory "\data\".
void ZdFileName::SetLocation(const char* sLocation) {
  ZdCallPath("SetLocation()", kModule, [&] {
    RequireText(sLocation, "Null pointer");
    ZdString working = ZdTrimmedCopy(sLocation);
    SplitDriveAndDirectory(working);
  });
}

// The working text loses its extension, then its file name, then its drive;
// what remains is the directory.
void ZdFileName::Split(const char* sAbsolutePath) {
  // In Windows style "C:\data\run.txt" gives up ".txt", then "run", then "C:", and leaves "\data\"
  // as the directory.
  ZdString working = ZdTrimmedCopy(sAbsolutePath);
  SplitExtension(working);
  SplitFileName(working);
  SplitDriveAndDirectory(working);
}

void ZdFileName::SplitExtension(ZdString& working) {
  int32_t dot = working.Find('.', 0, true);
  // In "C:\a.b\c" a backslash follows the last dot, so there is no extension. A name such as
  // ".profile" becomes all extension, with an empty file name.
  if (dot < 0 || HasNameStop(working.GetCString() + dot)) {
    SetExtension("");
    return;
  }
  SetExtension(working.GetCString() + dot);
  working.Truncate(dot);
}

void ZdFileName::SplitFileName(ZdString& working) {
  int32_t end = working.Find(gStyle.separator, 0, true);
  // Without a separator the drive's colon ends the location: "C:run" gives the file name "run" and
  // leaves "C:".
  if (end < 0 && gStyle.hasDrives) end = working.Find(':', 0, true);
  if (end < 0) {
    SetFileName(working.GetCString());
    working.Clear();
    return;
  }
  SetFileName(working.GetCString() + end + 1);
  // Keeps the separator itself, which DriveLength needs to find the end of a share.
  working.Truncate(end + 1);
}

// A network name is two backslashes, the server, a backslash and the share; the
// search for the backslash after the share starts three bytes after the one
// that follows the server.
int32_t ZdFileName::DriveLength(const ZdString& working) const {
  // For "\\srv\share\dir\" server_end is 5, the next search starts at 8 and share_end is 11, so
  // the drive is "\\srv\share". A network name without a backslash after the share raises an
  // error.
  if (!gStyle.hasDrives) return 0;
  if (working.BeginsWith("\\\\")) {
    int32_t server_end = working.Find('\\', 2, false);
    if (server_end < 0) ThrowZdException("Invalid UNC name", kModule);
    int32_t share_end = working.Find('\\', server_end + 3, false);
    if (share_end < 0) ThrowZdException("Invalid UNC name", kModule);
    return share_end;
  }
  // A colon counts only at index 1, directly after a single character.
  return working.Find(':', 0, false) == 1 ? 2 : 0;
}

void ZdFileName::SplitDriveAndDirectory(ZdString& working) {
  int32_t drive_length = DriveLength(working);
  SetDrive(working.GetSubstring(0, drive_length).GetCString());
  working.Remove(0, drive_length);
  SetDirectory(working.GetCString());
}

void ZdFileName::SetDrive(const char* sDrive) {
  ZdCallPath("SetDrive()", kModule, [&] {
    RequireText(sDrive, "Null parameter");
    gDrive = sDrive;
    // "C" becomes "C:", while a network name gets no colon.
    if (!gDrive.GetIsEmpty() && !gDrive.BeginsWith("\\\\") && !gDrive.EndsWith(':')) gDrive += ':';
  });
}

void ZdFileName::SetDirectory(const char* sDirectory) {
  ZdCallPath("SetDirectory()", kModule, [&] {
    RequireText(sDirectory, "Null parameter");
    gDirectory = sDirectory;
    if (!gDirectory.GetIsEmpty() && !gDirectory.EndsWith(gStyle.separator)) gDirectory += gStyle.separator;
  });
}

void ZdFileName::SetFileName(const char* sFileName) {
  ZdCallPath("SetFileName()", kModule, [&] {
    RequireText(sFileName, "Null parameter");
    gFileName = sFileName;
  });
}

void ZdFileName::SetExtension(const char* sExtension) {
  ZdCallPath("SetExtension()", kModule, [&] {
    RequireText(sExtension, "Null parameter");
    gExtension = sExtension;
    if (!gExtension.GetIsEmpty() && !gExtension.BeginsWith(".")) gExtension.Insert(".", 0);
  });
}

void ZdFileName::ConvertToAbsolutePath() {
  ZdCallPath("ConvertToAbsolutePath()", kModule, [&] {
    std::string absolute;
    // Points into gScratch, which Set does not touch, so the text is still valid for the error
    // message.
    const char* full = GetFullPath();
    if (!os::FullPathName(full, absolute))
      ThrowZdSystemException("Could not convert \"%s\" into an absolute name -- ", false, kModule, full);
    Set(absolute.c_str());
  });
}

const char* ZdFileName::GetFullPath() { return Build({&gDrive, &gDirectory, &gFileName, &gExtension}); }

const char* ZdFileName::GetLocation() { return Build({&gDrive, &gDirectory}); }

const char* ZdFileName::GetFileNameAndExtension() { return Build({&gFileName, &gExtension}); }

const char* ZdFileName::Build(std::initializer_list<const ZdString*> parts) {
  // Overwrites the text returned by the previous call, so a caller needing two of these results
  // must copy the first.
  gScratch.Clear();
  for (const ZdString* part : parts) gScratch += *part;
  return gScratch.GetCString();
}
