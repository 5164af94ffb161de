/*
 * Serves message boxes, file dialogs and progress windows, keeping no state between calls. A file
 * dialog takes two steps: the settings are first turned into wide strings and a name buffer, then
 * an OPENFILENAMEW is pointed at them and the answer is read back as UTF-8. That structure only
 * borrows its texts, so the converted settings must outlive the dialog call.
 */
#include "Win32DialogHost.h"

#include <commdlg.h>

#include "Win32MessageBox.h"
#include "Win32ProgressWindow.h"
#include "vcl/FileFilter.h"
#include "vcl/win32/Win32Handles.h"

namespace vcl {
namespace {

// Room for a long path: the dialogs write the chosen name into this buffer.
constexpr std::size_t kNameRoom = 32768;

}  // namespace

// The dialog does not move the program's current folder: a relative name in
// a field keeps meaning what it meant.
TWin32FileDialog Win32FileDialog(const TFileDialogSetup& setup) {
  TWin32FileDialog dialog;
  dialog.filter = Wide(NulSeparatedFilter(ParseFilter(setup.Filter)));
  dialog.title = Wide(setup.Title);
  dialog.defaultExt = Wide(DefaultSuffix(setup.DefaultExt));
  dialog.initialDir = Wide(setup.InitialDir);
  // TOpenDialog moves the current folder itself, as it does on every system.
  dialog.flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (setup.Options.Contains(ofFileMustExist)) dialog.flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (setup.Options.Contains(ofOverwritePrompt)) dialog.flags |= OFN_OVERWRITEPROMPT;
  std::wstring name = Wide(setup.FileName);
  dialog.file.assign(name.begin(), name.end());
  // The padding ends the name and leaves room for the answer. A name of 10 characters gets 32768
  // places; one of 40000 gets 40001, so it is never cut.
  dialog.file.resize(std::max(kNameRoom, name.size() + 1), L'\0');
  return dialog;
}

int TWin32DialogHost::MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                                 int flags) {
  return ShowWin32MessageBox(Hwnd(owner), text, caption, flags);
}

bool TWin32DialogHost::ExecuteFileDialog(TWindowHandle owner, const TFileDialogSetup& setup,
                                         std::string& chosen) {
  TWin32FileDialog dialog = Win32FileDialog(setup);
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = Hwnd(owner);
  // A null pointer asks for the dialog's default, here no filter; the same holds for the title,
  // extension and folder below.
  request.lpstrFilter = dialog.filter.empty() ? nullptr : dialog.filter.c_str();
  // Filters count from 1; 0 would select the custom filter.
  request.nFilterIndex = 1;
  request.lpstrFile = dialog.file.data();
  // The size is in characters, not bytes.
  request.nMaxFile = DWORD(dialog.file.size());
  request.lpstrTitle = dialog.title.empty() ? nullptr : dialog.title.c_str();
  request.lpstrDefExt = dialog.defaultExt.empty() ? nullptr : dialog.defaultExt.c_str();
  request.lpstrInitialDir = dialog.initialDir.empty() ? nullptr : dialog.initialDir.c_str();
  request.Flags = dialog.flags;
  bool open = setup.Kind == TFileDialogKind::Open;
  // Cancel and a failed dialog both return false, and chosen keeps its old value.
  if (!(open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request))) return false;
  // The text ends at the first NUL, so the padding stays out of the result.
  chosen = Utf8(dialog.file.data(), wcslen(dialog.file.data()));
  return true;
}

// The caller owns the returned window.
std::unique_ptr<TProgressWindow> TWin32DialogHost::ShowProgress(TWindowHandle owner, const std::string& caption,
                                                                const std::string& text) {
  return ShowWin32ProgressWindow(Hwnd(owner), caption, text);
}

}  // namespace vcl
