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
  // The answer is stored before the hook is set, because the hook may run as soon as it exists.
  // The thread id limits it to this thread's windows, so no module handle is needed. Since the
  // answer is shared, a watch made while another lives would replace the first one's answer.
  explicit DialogWatch(std::function<void(HWND)> answer) {
    answer_ = std::move(answer);
    hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  }
  ~DialogWatch() { UnhookWindowsHookEx(hook_); }

 private:
  // Windows calls this through a plain function pointer, so it has to be static and finds its
  // answer in a static member. On HCBT_ACTIVATE wParam is the window about to become active, and
  // the answer runs before that activation is finished.
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
      wchar_t name[32] = L"";
      GetClassNameW(reinterpret_cast<HWND>(wParam), name, 32);
      // #32770 is the system's window class for dialogs; other windows that become active, such as
      // a test's own form, are passed over.
      if (std::wstring(name) == L"#32770") answer_(reinterpret_cast<HWND>(wParam));
    }
    // The result is handed on because a nonzero value here would stop the activation.
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline std::function<void(HWND)> answer_;
  HHOOK hook_;
};

TEST(Win32DialogHost, FileDialogSettingsInTheDialogsTerms) {
  TFileDialogSetup open{TFileDialogKind::Open, "Conversion Settings (*.cvt)|*.cvt", "Select", "", "", {}, ""};
  open.Options << ofFileMustExist;
  TWin32FileDialog dialog = Win32FileDialog(open);
  // The length is given because a wide literal would otherwise end at its first NUL. The 35
  // characters are 27 for the description, a NUL, 5 for the pattern and the two NULs that end the
  // list.
  EXPECT_EQ(dialog.filter, std::wstring(L"Conversion Settings (*.cvt)\0*.cvt\0\0", 35));
  EXPECT_EQ(dialog.title, L"Select");
  EXPECT_EQ(dialog.defaultExt, L"");
  EXPECT_TRUE(dialog.flags & OFN_FILEMUSTEXIST);
  EXPECT_FALSE(dialog.flags & OFN_OVERWRITEPROMPT);
  // Expected although the setup names only ofFileMustExist, so the flag does not depend on the
  // options.
  EXPECT_TRUE(dialog.flags & OFN_NOCHANGEDIR);
  EXPECT_EQ(dialog.initialDir, L"");

  TFileDialogSetup save{TFileDialogKind::Save, "", "", "\xc3\xa9t\xc3\xa9.cvt", "*.cvt", {}, "C:\\Users\\Jos\xc3\xa9"};
  save.Options << ofOverwritePrompt;
  dialog = Win32FileDialog(save);
  EXPECT_EQ(dialog.initialDir, L"C:\\Users\\Jos\u00e9");  // the folder the dialog starts in
  // The setup gives "*.cvt", but the Windows dialog takes a default extension without wildcard or
  // dot.
  EXPECT_EQ(dialog.defaultExt, L"cvt");
  EXPECT_TRUE(dialog.flags & OFN_OVERWRITEPROMPT);
  EXPECT_FALSE(dialog.flags & OFN_FILEMUSTEXIST);
  EXPECT_EQ(std::wstring(dialog.file.data()), L"\u00e9t\u00e9.cvt");
  // The buffer carries the first name in and the chosen path out, so it must be far larger than
  // the seven characters put into it here.
  EXPECT_GE(dialog.file.size(), 32768u);
}

TEST(Win32DialogHost, MessageBoxHasOneOkButtonNoIconAndItsLines) {
  std::string text, caption;
  bool hasIcon = false;
  int buttons = 0;
  // The box blocks its caller until it is answered, so everything about it is gathered here while
  // it exists and checked after MessageBox returns.
  DialogWatch watch([&](HWND box) {
    caption = WindowText(box);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t kind[32] = L"";
      GetClassNameW(child, kind, 32);
      LONG style = GetWindowLongW(child, GWL_STYLE);
      if (std::wstring(kind) == L"Button" && (style & WS_VISIBLE)) ++buttons;
      // A static control of icon type counts only if it is visible and really holds an icon; an
      // empty or hidden one leaves hasIcon false.
      if (std::wstring(kind) == L"Static" && (style & SS_TYPEMASK) == SS_ICON && (style & WS_VISIBLE) &&
          SendMessageW(child, STM_GETICON, 0, 0) != 0)
        hasIcon = true;
      // The control with id 0xFFFF is the one that holds the message text.
      if (GetDlgCtrlID(child) == 0xFFFF) text = WindowText(child);
    }
    // Posted, not sent: the box is still being activated here, and the command should wait until
    // its message loop runs.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  TWin32DialogHost host;
  EXPECT_EQ(host.MessageBox(nullptr, "line one\r\nZ\xc3\xbcrich", "Caption \xe6\x9d\xb1", MB_OK), IDOK);
  EXPECT_EQ(caption, "Caption \xe6\x9d\xb1");
  EXPECT_EQ(text, "line one\r\nZ\xc3\xbcrich");
  EXPECT_EQ(buttons, 1);
  EXPECT_FALSE(hasIcon);
}

// Looks at direct children only and gives nullptr if none has the id.
HWND ChildWithId(HWND window, int id) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

// Gives the width in device pixels, unscaled, so it can be compared directly with window and
// client rectangles. The old font goes back into the device context before it is released.
int TextWidthIn(HWND window, HFONT font, const std::string& text) {
  const std::wstring wide = Wide(text);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

// The box is at least as wide as its caption needs in the title bar's font,
// its text wraps at blanks to a width its widest word (a file name) fits in,
// the text is selectable, and Ctrl+C copies the caption and the whole text.
TEST(Win32DialogHost, MessageBoxFitsItsCaptionAndItsWordsAndCopiesItsText) {
  const std::string path = "\"C:\\Users\\Jos\xc3\xa9\\Documents\\registry\\spring-extract\\output.txt\"";
  const std::string caption = "Output File " + path + " cannot be created: the folder does not exist.";
  const std::string text = caption + "\r\n\r\nWrapper() of Cwrapper\r\npbRunClick of TfrmMain";
  int boxWidth = 0, captionWidth = 0, editWidth = 0, pathWidth = 0;
  bool readOnly = false;
  BYTE keys[256];
  GetKeyboardState(keys);
  const BYTE ctrlWas = keys[VK_CONTROL];
  DialogWatch watch([&](HWND box) {
    RECT frame;
    GetWindowRect(box, &frame);
    boxWidth = frame.right - frame.left;
    NONCLIENTMETRICSW metrics{};
    // The call below fails unless the structure states its own size.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT captionFont = CreateFontIndirectW(&metrics.lfCaptionFont);
    captionWidth = TextWidthIn(box, captionFont, caption);
    DeleteObject(captionFont);
    HWND edit = ChildWithId(box, 0xFFFF);
    RECT area;
    GetClientRect(edit, &area);
    // A client rectangle starts at 0, so its right edge is the width.
    editWidth = area.right;
    pathWidth = TextWidthIn(edit, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), path);
    readOnly = (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
    BYTE down[256];
    GetKeyboardState(down);
    // A posted key message does not change the keyboard state, so Ctrl is marked as down by hand
    // for the control to read the C as Ctrl+C. It has to stay down after this answer returns,
    // since the posted key is handled only later.
    down[VK_CONTROL] = 0x80;
    SetKeyboardState(down);
    // The key is queued ahead of IDOK, so the copy is made before the box closes.
    PostMessageW(GetFocus(), WM_KEYDOWN, 'C', 1);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  TWin32DialogHost host;
  EXPECT_EQ(host.MessageBox(nullptr, text, caption, MB_OK), IDOK);
  // Restored only once the box is gone, when the posted key has been dealt with; left down, Ctrl
  // would affect later key presses on this thread.
  keys[VK_CONTROL] = ctrlWas;
  SetKeyboardState(keys);
  EXPECT_GE(boxWidth, captionWidth);
  EXPECT_GE(editWidth, pathWidth);
  EXPECT_TRUE(readOnly);
  std::string copied;
  if (OpenClipboard(nullptr)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      // The clipboard keeps ownership of the data, so the text is copied out while locked and the
      // handle is unlocked but not freed.
      copied = Utf8(static_cast<const wchar_t*>(GlobalLock(data)));
      GlobalUnlock(data);
    }
    EmptyClipboard();  // as the other tests found it
    CloseClipboard();
  }
  EXPECT_EQ(copied, caption + "\r\n\r\n" + text);
}

// After a box or a dialog the owner's control that had the focus has it again.
TEST(Win32DialogHost, FocusReturnsToTheControlThatHadIt) {
  TForm owner(nullptr);
  owner.SetClientSize(300, 100);
  auto* first = new TEdit(&owner);
  auto* second = new TEdit(&owner);
  for (TEdit* edit : {first, second}) edit->Parent = &owner;
  second->SetBounds(10, 40, 100, 21);
  owner.Show();
  // The second edit is used so that a focus merely put on the owner's first control would fail the
  // checks below.
  second->SetFocus();
  ASSERT_EQ(GetFocus(), Hwnd(second));
  TWin32DialogHost host;
  {
    DialogWatch watch([](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); });
    host.MessageBox(owner.Handle(), "Finished", "Convert", MB_OK);
  }
  // Lets messages still queued from the closed box take effect before the focus is looked at.
  Application->ProcessMessages();
  EXPECT_EQ(GetFocus(), Hwnd(second));
  {
    DialogWatch watch([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    TFileDialogSetup setup{TFileDialogKind::Open, "All Files (*.*)|*.*", "Pick", "", "", {}, ""};
    std::string chosen;
    EXPECT_FALSE(host.ExecuteFileDialog(owner.Handle(), setup, chosen));
  }
  Application->ProcessMessages();
  EXPECT_EQ(GetFocus(), Hwnd(second));
}

TEST(Win32DialogHost, FileDialogCancelledAndConfirmed) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / L"win32-host-\u00e9";
  fs::create_directories(folder);
  fs::path target = folder / L"\u6771\u4eac.txt";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // dialog has to find it.
  std::ofstream(target) << "x";

  TWin32DialogHost host;
  TFileDialogSetup setup{TFileDialogKind::Open, "All Files (*.*)|*.*", "Pick \xc3\xa9", "", "", {}, ""};
  setup.Options << ofFileMustExist;
  // A marker value, to show that a cancelled dialog leaves the caller's string alone.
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

  // With the name filled in beforehand, OK alone confirms the dialog and no file has to be picked
  // in its list.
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
  // The callback has to be a lambda without captures, so the owner and the result list travel
  // through its LPARAM. The enumeration ends before the function returns, so a pointer to this
  // local stays valid.
  struct Search {
    HWND owner;
    std::vector<HWND> found;
  } search{owner, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (GetWindow(window, GW_OWNER) == s->owner) s->found.push_back(window);
        // TRUE keeps the enumeration going, so the list holds all owned windows, hidden ones too.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ChildOfClass(HWND window, const wchar_t* kind) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[64] = L"";
    GetClassNameW(child, name, 64);
    // Window class names ignore case, so the comparison does too.
    if (lstrcmpiW(name, kind) == 0) return child;
  }
  return nullptr;
}

// A text longer than the window's first width makes it wider, up to a
// limit, and wraps beyond it: every word shows.
TEST(Win32DialogHost, ProgressWindowShowsALongTextWhole) {
  TWin32DialogHost host;
  TForm owner(nullptr);
  owner.SetClientSize(300, 200);
  owner.Show();
  const std::string texts[] = {
      "Waiting for \"locked.cvt\", which another program holds locked...",
      "Waiting for \"the registry's settings for the yearly submission of 2024.cvt\", which another program holds "
      "locked..."};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::unique_ptr<TProgressWindow> window = host.ShowProgress(owner.Handle(), "Open", text);
    std::vector<HWND> owned = OwnedBy(Hwnd(owner.Handle()));
    ASSERT_EQ(owned.size(), 1u);
    HWND label = ChildOfClass(owned[0], L"Static");
    RECT shown;
    GetClientRect(label, &shown);
    const std::wstring wide = Wide(text);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    // DT_CALCRECT draws nothing: it wraps the text to the label's width and sets the height
    // needed. A single word wider than the label pushes the right edge out instead, which is why
    // both edges are checked.
    RECT needed{0, 0, shown.right, 0};
    DrawTextW(dc, wide.c_str(), int(wide.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    EXPECT_LE(needed.right, shown.right);
    EXPECT_LE(needed.bottom, shown.bottom);
    // Destroys the window before the next text, so that the owner again has exactly one owned
    // window.
    window.reset();
  }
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
  // Round 0 clicks Cancel, round 1 presses Escape and round 2 uses the close command, each on a
  // new window.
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
    HWND percent = ChildWithId(dialog, 102);
    window->SetPosition(40);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 40);
    EXPECT_EQ(WindowText(percent), "40%");  // beside the bar
    // A negative position means the extent is unknown: the bar turns to marquee style and the
    // percentage is blank until a real position comes.
    window->SetPosition(-1);
    EXPECT_TRUE(GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE);  // a busy bar
    EXPECT_EQ(WindowText(percent), "");
    window->SetPosition(100);
    EXPECT_FALSE(GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 100);
    window->SetText("Converting... 1,024 records read");
    EXPECT_EQ(WindowText(text), "Converting... 1,024 records read");

    EXPECT_FALSE(window->CancelRequested());
    EXPECT_EQ(GetFocus(), cancel);
    if (way == 0) SendMessageW(cancel, BM_CLICK, 0, 0);
    if (way == 1) {
      // Posted and then pumped, so that Escape passes through the application's message loop; the
      // other two ways are sent and have finished when the call returns.
      PostMessageW(cancel, WM_KEYDOWN, VK_ESCAPE, 1);
      Application->ProcessMessages();
    }
    if (way == 2) SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(window->CancelRequested());
    // A request disables the button but leaves the window up; it goes away only when its object is
    // destroyed below.
    EXPECT_FALSE(IsWindowEnabled(cancel));
    EXPECT_TRUE(IsWindowVisible(dialog));
    window.reset();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(OwnedBy(ownerWindow).empty());
    EXPECT_TRUE(IsWindowEnabled(ownerWindow));
  }
}

}  // namespace
