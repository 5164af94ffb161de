/*
 * Trims the field's text, expands it to a full path and keeps the folder part only if a status
 * query confirms it.
 */
#include "FieldFolder.h"

#include "OsFile.h"
#include "OsPath.h"
#include "OsReplace.h"
#include "vcl/SysUtils.h"

std::string FolderOfName(const std::string& name) {
  const std::string trimmed = vcl::Trim(name);
  std::string full;
  if (trimmed.empty() || !os::FullPathName(trimmed.c_str(), full)) return "";
  const std::string folder = os::FolderOf(full);
  os::FileStatus status;
  return os::StatusOfPath(folder.c_str(), status) && status.folder ? folder : "";
}
