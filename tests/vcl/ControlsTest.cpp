#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "Desktop.h"
#include "vcl/Vcl.h"

namespace {

using namespace vcl;

// Controls created in one order, with tab orders that say another.
struct SampleForm : TForm {
  SampleForm() : TForm(nullptr) {
    Caption = "Sample";
    SetClientSize(200, 150);
    box = Place<TGroupBox>(this, "box", 1);
    box->SetBounds(5, 5, 190, 100);
    second = Place<TEdit>(box, "second", 1);
    first = Place<TEdit>(box, "first", 0);
    label = new TLabel(this);
    label->Parent = box;
    label->Caption = "A label";
    button = Place<TButton>(this, "button", 0);
    last = Place<TCheckBox>(this, "last", 2);
  }
  template <class C>
  C* Place(TWinControl* parent, const char* name, int tabOrder) {
    C* control = new C(this);
    control->Parent = parent;
    control->Name = name;
    control->TabOrder = tabOrder;
    return control;
  }
  TGroupBox* box;
  TEdit *first, *second;
  TLabel* label;
  TButton* button;
  TCheckBox* last;
};

TEST(Controls, TabOrderCountsWithinEachParent) {
  SampleForm form;
  form.Show();
  EXPECT_EQ(desktop::TabChain(&form),
            (std::vector<std::string>{"button", "first", "second", "last"}));
  form.first->TabOrder = 5;  // a later change rebuilds the chain
  EXPECT_EQ(desktop::TabChain(&form),
            (std::vector<std::string>{"button", "second", "first", "last"}));
  form.second->Enabled = false;  // Tab passes over a disabled control
  EXPECT_EQ(desktop::TabChain(&form), (std::vector<std::string>{"button", "first", "last"}));
}

TEST(Controls, ChildrenSitAtTheirBoundsInsideTheirParent) {
  SampleForm form;
  form.first->SetBounds(10, 20, 30, 21);
  EXPECT_TRUE(desktop::IsChildOf(form.first, form.box));
  EXPECT_EQ(desktop::Bounds(form.first), (TRect{10, 20, 30, 21}));
  EXPECT_EQ(form.label->Caption(), "A label");
  EXPECT_EQ(desktop::Shown(form.label), "A label");
  EXPECT_GE(desktop::Bounds(form.label).Width, desktop::CaptionWidth(form.label));
}

TEST(Form, FixedClientAreaNoMaximizeCaption) {
  SampleForm form;
  form.Show();
  EXPECT_TRUE(desktop::IsOpen(&form));
  EXPECT_EQ(desktop::Title(&form), "Sample");
  EXPECT_EQ(desktop::ClientArea(&form), (TRect{0, 0, 200, 150}));
  EXPECT_FALSE(desktop::CanResize(&form));
  EXPECT_FALSE(desktop::HasMaximizeButton(&form));
  EXPECT_TRUE(desktop::HasMinimizeButton(&form));
  EXPECT_EQ(desktop::Focused(&form), "button");  // the first tab stop
  form.Close();
  EXPECT_FALSE(desktop::IsOpen(&form));
}

// A sizeable form can be resized and maximized down to its smallest client
// area; each control follows the edges it is anchored to.
TEST(Form, SizeableFormsControlsFollowTheirAnchors) {
  TForm form(nullptr);
  form.SetClientSize(300, 200);
  form.SetSizeable(200, 150);
  struct Placed {
    TControl* control;
    int anchors;
    TRect at, grown;  // at 300 x 200, and at 400 x 260
  };
  TEdit* across = new TEdit(&form);
  TButton* corner = new TButton(&form);
  TEdit* still = new TEdit(&form);
  TGroupBox* area = new TGroupBox(&form);
  TButton* inArea = new TButton(&form);
  const Placed placed[] = {
      {across, akLeft | akTop | akRight, {10, 10, 280, 21}, {10, 10, 380, 21}},
      {corner, akRight | akBottom, {220, 170, 70, 25}, {320, 230, 70, 25}},
      {still, akLeft | akTop, {10, 40, 50, 21}, {10, 40, 50, 21}},
      {area, akLeft | akTop | akRight | akBottom, {10, 70, 200, 90}, {10, 70, 300, 150}},
      {inArea, akRight | akBottom, {120, 60, 70, 25}, {220, 120, 70, 25}},  // inside the box that grows
  };
  for (const Placed& p : placed) {
    p.control->Parent = p.control == inArea ? static_cast<TWinControl*>(area) : &form;
    p.control->Anchors = p.anchors;
    p.control->SetBounds(p.at.Left, p.at.Top, p.at.Width, p.at.Height);
  }
  form.Show();
  EXPECT_TRUE(desktop::CanResize(&form));
  EXPECT_TRUE(desktop::HasMaximizeButton(&form));
  EXPECT_EQ(desktop::ClientArea(&form), (TRect{0, 0, 300, 200}));

  desktop::Resize(&form, 400, 260);
  EXPECT_EQ(desktop::ClientArea(&form), (TRect{0, 0, 400, 260}));
  for (const Placed& p : placed) EXPECT_EQ(desktop::Bounds(p.control), p.grown) << p.control->Name();

  desktop::Resize(&form, 100, 100);  // smaller than the form allows
  EXPECT_EQ(desktop::ClientArea(&form), (TRect{0, 0, 200, 150}));
  EXPECT_EQ(desktop::Bounds(corner), (TRect{120, 120, 70, 25}));
}

// The hint of an empty edit box; Escape anywhere on the form clicks its
// Cancel button.
TEST(Form, EditHintAndEscapeForTheCancelButton) {
  SampleForm form;
  form.first->TextHint = "primarySite";
  EXPECT_EQ(desktop::Hint(form.first), "primarySite");
  int clicks = 0;
  form.button->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  desktop::Press(form.first, desktop::Key::Escape);
  EXPECT_EQ(clicks, 0);  // no Cancel button yet
  form.button->Cancel = true;
  desktop::Press(form.first, desktop::Key::Escape);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(desktop::Focused(&form), "first");
}

// A timer runs its handler as the messages are handled, while it is enabled.
TEST(Timer, RunsWhileEnabled) {
  SampleForm form;
  auto* timer = new TTimer(&form);
  int ticks = 0;
  timer->OnTimer = [&](TObject*) { ++ticks; };
  timer->Interval = 10;
  const auto pump = [] {
    for (int i = 0; i < 20; ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  pump();
  EXPECT_EQ(ticks, 0);  // a new timer starts disabled
  timer->Enabled = true;
  pump();
  EXPECT_GT(ticks, 0);
  timer->Enabled = false;
  const int before = ticks;
  pump();
  EXPECT_EQ(ticks, before);
}

// A memo holds its lines as given and takes no typing.
TEST(Memo, HoldsLinesAndTakesNoTyping) {
  SampleForm form;
  auto* memo = new TMemo(&form);
  memo->Parent = &form;
  memo->SetBounds(5, 110, 190, 35);
  memo->Text = "first line\nsecond line, long enough to be wrapped at the memo's width";
  form.Show();
  desktop::Type(memo, "typed");
  EXPECT_EQ(desktop::Shown(memo), "first line\nsecond line, long enough to be wrapped at the memo's width");
  EXPECT_EQ(memo->Text(), desktop::Shown(memo));
}

// A caption that does not show whole makes the captions' text smaller, down
// to the least size asked for; the boxes keep the form's font.
TEST(Form, ACaptionThatDoesNotFitShrinksTheCaptionsOnly) {
  SampleForm form;
  form.SetFont("MS Sans Serif", 11);
  auto* crowded = new TLabel(&form);
  crowded->Parent = &form;
  crowded->Caption = "A caption with a box right after its first word";
  crowded->SetBounds(5, 110, 0, 0);
  auto* box = new TEdit(&form);
  box->Parent = &form;
  box->SetBounds(30, 108, 60, 21);
  auto* roomy = new TLabel(&form);
  roomy->Parent = &form;
  roomy->Caption = "Room";
  roomy->SetBounds(5, 135, 0, 0);
  form.FitFontToCaptions(8);
  EXPECT_EQ(desktop::FontPixels(crowded), 8);
  EXPECT_EQ(desktop::FontPixels(roomy), 8);
  EXPECT_EQ(desktop::FontPixels(form.button), 8);
  EXPECT_EQ(desktop::FontPixels(box), 11);
  EXPECT_EQ(desktop::FontPixels(form.first), 11);
}

TEST(Form, FontFallsBackToTheDesktopSansSerif) {
  SampleForm form;
  form.SetFont("No Such Font Family", 11);
  EXPECT_EQ(desktop::FontPixels(form.first), 11);
  EXPECT_NE(desktop::FontFamily(form.first), "No Such Font Family");
}

TEST(Edit, KeyPressMayPassReplaceOrDiscardEachCharacter) {
  SampleForm form;
  std::string offered;
  form.first->OnKeyPress = [&](TObject* sender, char& key) {
    EXPECT_EQ(sender, form.first);
    offered += key;
    if (key == 'x') key = 0;
    if (key == 'a') key = 'b';
  };
  desktop::Type(form.first, "axc1x");
  EXPECT_EQ(form.first->Text(), "bc1");
  desktop::Press(form.first, desktop::Key::Backspace);
  EXPECT_EQ(form.first->Text(), "bc");
  desktop::Press(form.first, desktop::Key::Left);    // types nothing: not offered
  desktop::Press(form.first, desktop::Key::Delete);  // types nothing: not offered
  desktop::PressCtrl(form.first, 'V');
  EXPECT_EQ(offered, std::string("axc1x\b\x16"));
  EXPECT_EQ(form.first->Text(), "b");
}

TEST(Edit, WithoutHandlerEveryCharacterIsTyped) {
  SampleForm form;
  desktop::Type(form.second, "a-b .c");
  EXPECT_EQ(form.second->Text(), "a-b .c");
  form.second->Text = "set";
  EXPECT_EQ(desktop::Shown(form.second), "set");
  desktop::Type(form.second, "s");  // typing goes on after a text set by code
  EXPECT_EQ(form.second->Text(), "sets");
}

TEST(CheckBox, CheckedAndCaption) {
  SampleForm form;
  EXPECT_FALSE(form.last->Checked());
  form.last->Checked = true;
  form.last->Caption = "Option";
  EXPECT_TRUE(form.last->Checked());
  EXPECT_EQ(form.last->Caption(), "Option");
  EXPECT_EQ(desktop::Shown(form.last), "Option");
  desktop::Click(form.last);
  EXPECT_FALSE(form.last->Checked());
}

TEST(Menu, ItemsFormTheMenuBarAndRunTheirHandlers) {
  SampleForm form;
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(&form);
  file->Caption = "File";
  auto* exit = new TMenuItem(&form);
  exit->Caption = "Exit";
  menu->Items->Add(file);
  file->Add(exit);
  int clicks = 0;
  exit->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, exit);
    ++clicks;
  };
  EXPECT_EQ(desktop::MenuBar(&form), std::vector<std::string>{"&File"});
  EXPECT_EQ(desktop::MenuCaptions(file), std::vector<std::string>{"&Exit"});
  desktop::Choose(exit);
  EXPECT_EQ(clicks, 1);
}

// Ctrl with an item's letter chooses it from the focused control of its
// active form; the menu shows the shortcut; a letter of no item does nothing.
TEST(Menu, ShortCutChoosesItsItem) {
  SampleForm form;
  auto* menu = new TMainMenu(&form);
  auto* tools = new TMenuItem(&form);
  tools->Caption = "Tools";
  menu->Items->Add(tools);
  auto* look = new TMenuItem(&form);
  look->Caption = "Look...";
  tools->Add(look);
  look->ShortCut = "Ctrl+K";
  int clicks = 0;
  look->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  EXPECT_EQ(desktop::ShortCutShown(look), "Ctrl+K");
  EXPECT_EQ(desktop::MenuCaptions(tools), std::vector<std::string>{"&Look..."});
  desktop::PressShortCut(form.first, 'J');
  EXPECT_EQ(clicks, 0);
  desktop::PressShortCut(form.first, 'K');
  EXPECT_EQ(clicks, 1);
  form.Close();
}

// Unicode text goes in and comes out of every kind of control unchanged.
TEST(Controls, NonAsciiTextsSurviveTheRoundTrip) {
  SampleForm form;
  const std::string name = "Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac.txt";  // an umlaut and two CJK characters
  form.first->Text = name;
  form.button->Caption = name;
  form.label->Caption = name;
  form.box->Caption = name;
  form.Caption = name;
  EXPECT_EQ(form.first->Text(), name);
  EXPECT_EQ(desktop::Shown(form.first), name);
  EXPECT_EQ(desktop::Shown(form.button), name);
  EXPECT_EQ(desktop::Shown(form.label), name);
  EXPECT_EQ(desktop::Shown(form.box), name);
  EXPECT_EQ(desktop::Title(&form), name);
}

TEST(Menu, AcceleratorsAreChosenWithoutClashes) {
  using List = std::vector<std::string>;
  EXPECT_EQ(WithAccelerators({"Clear", "Open...", "Save", "Save As...", "Exit"}),
            (List{"&Clear", "&Open...", "&Save", "Save &As...", "&Exit"}));
  EXPECT_EQ(WithAccelerators({"Save", "S&ave", "Sa", "1 x", "!", ""}),
            (List{"&Save", "S&ave", "Sa", "&1 x", "!", ""}));  // "&" given first; no letter left
  EXPECT_EQ(WithAccelerators({"ab", "ba", "ab"}), (List{"&ab", "&ba", "ab"}));
}

}  // namespace
