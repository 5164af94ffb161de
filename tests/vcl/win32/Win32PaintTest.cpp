// What the Win32 backend draws anew: a static control draws only its own
// text, so a label whose caption gets shorter must have its parent draw the
// part the old caption covered (else pieces of it stay on the screen).
#include "vcl/win32/Win32Handles.h"

#include <gtest/gtest.h>

#include "vcl/Vcl.h"

namespace {

using namespace vcl;

TEST(Win32Label, ShorterCaptionHasWhatTheOldOneCoveredDrawnAnew) {
  TForm form(nullptr);
  form.SetClientSize(300, 100);
  auto* label = new TLabel(&form);
  label->Parent = &form;
  label->SetBounds(10, 10, 0, 0);
  label->Caption = "Records for review in a temporary file";
  form.Show();
  RedrawWindow(Hwnd(&form), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ValidateRect(Hwnd(&form), nullptr);
  RECT before;
  GetWindowRect(Hwnd(label), &before);
  MapWindowPoints(HWND_DESKTOP, Hwnd(&form), reinterpret_cast<POINT*>(&before), 2);

  label->Caption = "Temp";
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(Hwnd(&form), update, FALSE);
  EXPECT_TRUE(PtInRegion(update, before.right - 2, (before.top + before.bottom) / 2));
  DeleteObject(update);
}

}  // namespace
