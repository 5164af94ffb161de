// The real host on Win32: the settings a file dialog is opened with, and the
// boxes and dialogs themselves, answered by a hook that watches for them
// being activated as a person would answer them.
#include "vcl/win32/Win32Handles.h"

#include <commctrl.h>
#include <commdlg.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include <gtest/gtest.h>

#include "vcl/Vcl.h"
#include "vcl/win32/Win32DialogHost.h"

namespace {

using namespace vcl;

// Calls `answer` with each dialog window this thread activates while the
// object lives.
class DialogWatch {
 public:
  explicit DialogWatch(std::function<void(HWND)> answer) {
    answer_ = std::move(answer);
    hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  }
  ~DialogWatch() { UnhookWindowsHookEx(hook_); }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
      wchar_t name[32] = L"";
      GetClassNameW(reinterpret_cast<HWND>(wParam), name, 32);
      if (std::wstring(name) == L"#32770") answer_(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline std::function<void(HWND)> answer_;
  HHOOK hook_;
};

TEST(Win32DialogHost, FileDialogSettingsInTheDialogsTerms) {
  TFileDialogSetup open{TFileDialogKind::Open, "Conversion Settings (*.cvt)|*.cvt", "Select", "", "", {}};
  open.Options << ofFileMustExist;
  TWin32FileDialog dialog = Win32FileDialog(open);
  EXPECT_EQ(dialog.filter, std::wstring(L"Conversion Settings (*.cvt)\0*.cvt\0\0", 35));
  EXPECT_EQ(dialog.title, L"Select");
  EXPECT_EQ(dialog.defaultExt, L"");
  EXPECT_TRUE(dialog.flags & OFN_FILEMUSTEXIST);
  EXPECT_FALSE(dialog.flags & OFN_OVERWRITEPROMPT);
  EXPECT_TRUE(dialog.flags & OFN_NOCHANGEDIR);

  TFileDialogSetup save{TFileDialogKind::Save, "", "", "\xc3\xa9t\xc3\xa9.cvt", "*.cvt", {}};
  save.Options << ofOverwritePrompt;
  dialog = Win32FileDialog(save);
  EXPECT_EQ(dialog.defaultExt, L"cvt");
  EXPECT_TRUE(dialog.flags & OFN_OVERWRITEPROMPT);
  EXPECT_FALSE(dialog.flags & OFN_FILEMUSTEXIST);
  EXPECT_EQ(std::wstring(dialog.file.data()), L"\u00e9t\u00e9.cvt");
  EXPECT_GE(dialog.file.size(), 32768u);
}

TEST(Win32DialogHost, MessageBoxHasOneOkButtonNoIconAndItsLines) {
  std::string text, caption;
  bool hasIcon = false;
  int buttons = 0;
  DialogWatch watch([&](HWND box) {
    caption = WindowText(box);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t kind[32] = L"";
      GetClassNameW(child, kind, 32);
      LONG style = GetWindowLongW(child, GWL_STYLE);
      if (std::wstring(kind) == L"Button" && (style & WS_VISIBLE)) ++buttons;
      if (std::wstring(kind) == L"Static" && (style & SS_TYPEMASK) == SS_ICON && (style & WS_VISIBLE) &&
          SendMessageW(child, STM_GETICON, 0, 0) != 0)
        hasIcon = true;
      if (GetDlgCtrlID(child) == 0xFFFF) text = WindowText(child);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  TWin32DialogHost host;
  EXPECT_EQ(host.MessageBox(nullptr, "line one\r\nZ\xc3\xbcrich", "Caption \xe6\x9d\xb1", MB_OK), IDOK);
  EXPECT_EQ(caption, "Caption \xe6\x9d\xb1");
  EXPECT_EQ(text, "line one\r\nZ\xc3\xbcrich");
  EXPECT_EQ(buttons, 1);
  EXPECT_FALSE(hasIcon);
}

TEST(Win32DialogHost, FileDialogCancelledAndConfirmed) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / L"win32-host-\u00e9";
  fs::create_directories(folder);
  fs::path target = folder / L"\u6771\u4eac.txt";
  std::ofstream(target) << "x";

  TWin32DialogHost host;
  TFileDialogSetup setup{TFileDialogKind::Open, "All Files (*.*)|*.*", "Pick \xc3\xa9", "", "", {}};
  setup.Options << ofFileMustExist;
  std::string chosen = "unchanged", title;
  {
    DialogWatch watch([&](HWND dialog) {
      title = WindowText(dialog);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(host.ExecuteFileDialog(nullptr, setup, chosen));
  }
  EXPECT_EQ(title, "Pick \xc3\xa9");
  EXPECT_EQ(chosen, "unchanged");

  setup.FileName = Utf8(target.wstring());
  {
    DialogWatch watch([&](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
    EXPECT_TRUE(host.ExecuteFileDialog(nullptr, setup, chosen));
  }
  EXPECT_EQ(fs::path(Wide(chosen)), target);
  fs::remove_all(folder);
}

// The windows of this thread that `owner` owns.
std::vector<HWND> OwnedBy(HWND owner) {
  struct Search {
    HWND owner;
    std::vector<HWND> found;
  } search{owner, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (GetWindow(window, GW_OWNER) == s->owner) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ChildOfClass(HWND window, const wchar_t* kind) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[64] = L"";
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, kind) == 0) return child;
  }
  return nullptr;
}

// The progress window: up without blocking, the owner taking no input while
// it is, its bar and text as set; Cancel, Escape and the close button only
// ask to cancel; the owner takes input again once it is gone.
TEST(Win32DialogHost, ProgressWindowShowsHowFarAndAsksToCancel) {
  TWin32DialogHost host;
  TForm owner(nullptr);
  owner.SetClientSize(300, 200);
  owner.Show();
  HWND ownerWindow = Hwnd(owner.Handle());
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    std::unique_ptr<TProgressWindow> window = host.ShowProgress(owner.Handle(), "Convert", "Converting...");
    std::vector<HWND> owned = OwnedBy(ownerWindow);
    ASSERT_EQ(owned.size(), 1u);
    HWND dialog = owned[0];
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_FALSE(IsWindowEnabled(ownerWindow));  // modal
    EXPECT_EQ(WindowText(dialog), "Convert");
    HWND bar = ChildOfClass(dialog, PROGRESS_CLASSW), text = ChildOfClass(dialog, L"Static");
    HWND cancel = ChildOfClass(dialog, L"Button");
    ASSERT_TRUE(bar != nullptr && text != nullptr && cancel != nullptr);
    EXPECT_EQ(WindowText(text), "Converting...");
    EXPECT_EQ(WindowText(cancel), "Cancel");
    window->SetPosition(40);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 40);
    window->SetPosition(-1);
    EXPECT_TRUE(GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE);  // a busy bar
    window->SetPosition(100);
    EXPECT_FALSE(GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 100);
    window->SetText("Converting... 1,024 records read");
    EXPECT_EQ(WindowText(text), "Converting... 1,024 records read");

    EXPECT_FALSE(window->CancelRequested());
    EXPECT_EQ(GetFocus(), cancel);
    if (way == 0) SendMessageW(cancel, BM_CLICK, 0, 0);
    if (way == 1) {
      PostMessageW(cancel, WM_KEYDOWN, VK_ESCAPE, 1);
      Application->ProcessMessages();
    }
    if (way == 2) SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(window->CancelRequested());
    EXPECT_FALSE(IsWindowEnabled(cancel));
    EXPECT_TRUE(IsWindowVisible(dialog));
    window.reset();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(OwnedBy(ownerWindow).empty());
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
  }
}

}  // namespace
