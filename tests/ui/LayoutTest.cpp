// The window against its layout table: every control where it belongs, with
// its caption, and the tab order and start state users rely on.
#include <functional>

#include "FormFixture.h"
#include "ZdStartup.h"

namespace {

constexpr int kAuto = -1;  // labels size themselves to their caption

// Every control of the form, children after their parents.
std::vector<vcl::TControl*> AllControls(const vcl::TWinControl& parent) {
  std::vector<vcl::TControl*> all;
  for (vcl::TControl* child : parent.Children()) {
    all.push_back(child);
    if (auto* container = dynamic_cast<vcl::TWinControl*>(child)) {
      std::vector<vcl::TControl*> inner = AllControls(*container);
      all.insert(all.end(), inner.begin(), inner.end());
    }
  }
  return all;
}

struct Placed {
  const char* name;
  const char* parent;  // "" for the window itself
  const char* caption;
  int left, top, width, height;
};

const Placed kLayout[] = {
    {"GroupBox1", "", "Input File Information", 10, 3, 500, 180},
    {"GroupBox2", "", "Output File Information", 10, 172, 500, 261},
    {"GroupBox3", "", "Report File Information", 10, 424, 500, 51},
    {"pbRun", "", "Run", 150, 489, 75, 25},
    {"pbCancel", "", "Cancel", 300, 489, 75, 25},
    {"cbSkip", "", "Only recode if ICD-0-3 Histology field is blank filled", 38, 248, 275, 17},
    {"Label1", "GroupBox1", "Input File Name:", 10, 30, kAuto, kAuto},
    {"ebInputFile", "GroupBox1", "", 100, 20, 300, 21},
    {"pbInputBrowse", "GroupBox1", "Browse...", 410, 18, 75, 25},
    {"Label2", "GroupBox1", "ICD-O-2 Topology Start Column (4 characters):", 30, 57, kAuto, kAuto},
    {"ebSiteCol", "GroupBox1", "", 260, 50, 50, 21},
    {"Label3", "GroupBox1", "ICD-O-2 Histology Start Column (4 characters):", 30, 87, kAuto, kAuto},
    {"ebHistCol", "GroupBox1", "", 260, 80, 50, 21},
    {"Label4", "GroupBox1", "ICD-O-2 Behavior Column (1 character):", 30, 117, kAuto, kAuto},
    {"ebBehCol", "GroupBox1", "", 260, 110, 50, 21},
    {"Label5", "GroupBox1", "Length of Input Record:", 30, 147, kAuto, kAuto},
    {"ebInLength", "GroupBox1", "", 260, 140, 50, 21},
    {"Label6", "GroupBox2", "Output File Name:", 10, 30, kAuto, kAuto},
    {"ebOutputFile", "GroupBox2", "", 100, 20, 300, 21},
    {"pbOutputBrowse", "GroupBox2", "Browse...", 410, 18, 75, 25},
    {"Label7", "GroupBox2", "ICD-O-3 Histology Start Column (4 characters):", 30, 57, kAuto, kAuto},
    {"ebICD3HistCol", "GroupBox2", "", 260, 50, 50, 21},
    {"Label8", "GroupBox2", "ICD-O-3 Behavior Column (1 character):", 30, 111, kAuto, kAuto},
    {"ebICD3BehCol", "GroupBox2", "", 260, 104, 50, 21},
    {"Label13", "GroupBox2", "ICD-O-3 Conversion Flag  Column (1 character)::", 30, 141, kAuto, kAuto},
    {"Label14", "GroupBox2", "Optional - use 0 or blank if not desired.", 42, 155, kAuto, kAuto},
    {"ebConversion", "GroupBox2", "", 260, 134, 50, 21},
    {"Label9", "GroupBox2", "Conversion Flags Start Column (4 characters):", 30, 181, kAuto, kAuto},
    {"Label12", "GroupBox2", "Optional - use 0 or blank if not desired.", 42, 195, kAuto, kAuto},
    {"ebFlagsCol", "GroupBox2", "", 260, 174, 50, 21},
    {"Label10", "GroupBox2", "Length of Output Record:", 30, 226, kAuto, kAuto},
    {"ebOutLength", "GroupBox2", "", 260, 219, 53, 21},
    {"Label11", "GroupBox3", "Report File Name:", 10, 25, kAuto, kAuto},
    {"ebReportFile", "GroupBox3", "", 100, 21, 300, 21},
    {"pbReportBrowse", "GroupBox3", "Browse...", 410, 18, 75, 25},
};

vcl::TControl* Find(const TfrmConvert& form, const char* name) {
  for (vcl::TControl* control : AllControls(form))
    if (control->Name() == name) return control;
  return nullptr;
}

TEST_F(FormTest, EveryControlSitsWhereTheLayoutPutsIt) {
  for (const Placed& p : kLayout) {
    SCOPED_TRACE(p.name);
    vcl::TControl* control = Find(*form, p.name);
    ASSERT_NE(control, nullptr);
    auto* parent = *p.parent ? dynamic_cast<vcl::TWinControl*>(Find(*form, p.parent)) : form.get();
    EXPECT_TRUE(desktop::IsChildOf(control, parent));
    EXPECT_EQ(desktop::Shown(control), p.caption);
    vcl::TRect at = desktop::Bounds(control);
    EXPECT_EQ(at.Left, p.left);
    EXPECT_EQ(at.Top, p.top);
    if (p.width != kAuto) {
      EXPECT_EQ(at.Width, p.width);
      EXPECT_EQ(at.Height, p.height);
    } else {
      EXPECT_GE(at.Width, desktop::CaptionWidth(control));  // the whole caption shows
    }
    EXPECT_TRUE(desktop::IsVisible(control));
  }
}

bool Overlap(const vcl::TRect& a, const vcl::TRect& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

TEST_F(FormTest, EveryCaptionShowsWhole) {
  for (vcl::TControl* control : AllControls(*form)) {
    SCOPED_TRACE(control->Name());
    if (dynamic_cast<vcl::TLabel*>(control) != nullptr) {
      vcl::TRect text = desktop::Bounds(control);
      text.Width = desktop::CaptionWidth(control);
      for (vcl::TControl* sibling : control->GetParent()->Children()) {
        if (dynamic_cast<vcl::TLabel*>(sibling) != nullptr) continue;
        EXPECT_FALSE(Overlap(desktop::Bounds(sibling), text)) << sibling->Name();
      }
    } else if (dynamic_cast<vcl::TButton*>(control) != nullptr) {
      EXPECT_LT(desktop::CaptionWidth(control), desktop::Bounds(control).Width);
    } else if (dynamic_cast<vcl::TCheckBox*>(control) != nullptr) {
      EXPECT_LE(desktop::CaptionWidth(control), desktop::Bounds(control).Width);
    }
  }
}

TEST_F(FormTest, TabOrderCountsWithinEachParent) {
  form->Show();
  EXPECT_EQ(desktop::TabChain(form.get()),
            (std::vector<std::string>{
                "ebInputFile", "pbInputBrowse", "ebSiteCol", "ebHistCol", "ebBehCol", "ebInLength",
                 "rbFixedWidth", "rbNaaccrXml", "rbDelimitedText",  // the record format, after the specified boxes
                "ebOutputFile", "pbOutputBrowse", "ebICD3HistCol", "ebICD3BehCol", "ebFlagsCol",
                "ebOutLength", "ebConversion",  // last in its box, though it stands higher
                "ebReportFile", "pbReportBrowse", "pbRun", "pbCancel", "cbSkip"}));
  // Delimited text: the separator list takes the place Tab gives it, the
  // record lengths are passed over.
  desktop::Click(form->rbDelimitedText);
  EXPECT_EQ(desktop::TabChain(form.get()),
            (std::vector<std::string>{
                "ebInputFile", "pbInputBrowse", "ebSiteCol", "ebHistCol", "ebBehCol", "rbFixedWidth",
                "rbNaaccrXml", "rbDelimitedText", "cbSeparator", "ebOutputFile", "pbOutputBrowse", "ebICD3HistCol",
                "ebICD3BehCol", "ebFlagsCol", "ebConversion", "ebReportFile", "pbReportBrowse", "pbRun", "pbCancel",
                "cbSkip"}));
}

TEST_F(FormTest, WindowStartsEmptyFixedAndCentred) {
  EXPECT_NE(gFormatLib, nullptr);  // creating the window started the library
  EXPECT_EQ(desktop::Title(form.get()), "ICD-O-2 to ICD-O-3 File Conversion");
  EXPECT_EQ(desktop::ClientArea(form.get()), (vcl::TRect{0, 0, 521, 520}));
  int edits = 0;
  for (vcl::TControl* control : AllControls(*form))
    if (dynamic_cast<vcl::TEdit*>(control) != nullptr) {
      EXPECT_EQ(desktop::Shown(control), "") << control->Name();
      ++edits;
    }
  EXPECT_EQ(edits, 12);
  EXPECT_FALSE(form->cbSkip->Checked());
  EXPECT_FALSE(desktop::HasMaximizeButton(form.get()));
  EXPECT_TRUE(desktop::HasMinimizeButton(form.get()));
  int pixels = desktop::FontPixels(form->ebSiteCol);  // 8 points, smaller if captions need it
  EXPECT_LE(pixels, 11);
  EXPECT_GE(pixels, 8);

  form->Show();
  EXPECT_FALSE(desktop::CanResize(form.get()));
  // Centred before the frame is known, so within a frame's thickness.
  EXPECT_LE(desktop::DistanceFromScreenCentre(form.get()), 10);
  EXPECT_EQ(desktop::Focused(form.get()), "ebInputFile");
}

// The File menu comes first with its five commands; the Review menu is added
// after it, with the preview (and its shortcut) and the review list.
TEST_F(FormTest, FileMenuHoldsItsFiveCommandsInOrderEachWithItsAccelerator) {
  EXPECT_EQ(desktop::MenuBar(form.get()), (std::vector<std::string>{"&File", "&Review"}));
  EXPECT_EQ(desktop::MenuCaptions(form->File1),
            (std::vector<std::string>{"&Clear", "&Open...", "&Save", "Save &As...", "&Exit"}));
  EXPECT_EQ(form->SaveAs->Caption(), "Save As...");  // the caption itself is as given
  EXPECT_EQ(desktop::MenuCaptions(form->Review1),
            (std::vector<std::string>{"&Preview...", "&Records for Review..."}));
  EXPECT_EQ(desktop::ShortCutShown(form->Preview1), "Ctrl+P");
}

// The menu works from the keyboard: Alt and the underlined letter open the
// File menu, its own underlined letters choose in it.
TEST_F(FormTest, AltAndTheUnderlinedLettersChooseFromTheMenu) {
  form->Show();
  desktop::PressMenuKeys(form->ebSiteCol, "FO");
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].setup.Kind, vcl::TFileDialogKind::Open);
  desktop::PressMenuKeys(form->ebSiteCol, "FE");
  EXPECT_FALSE(desktop::IsOpen(form.get()));
}

TEST_F(FormTest, CancelAndExitCloseTheWindow) {
  std::function<void()> closers[] = {
      [&] { desktop::Click(form->pbCancel); },
      [&] { desktop::Choose(form->Exit); },
  };
  for (auto& close : closers) {
    ZdStartup();
    form->Show();
    ASSERT_TRUE(desktop::IsOpen(form.get()));
    close();
    EXPECT_FALSE(desktop::IsOpen(form.get()));
    EXPECT_EQ(gFormatLib, nullptr);  // the library was shut down
    EXPECT_EQ(gFlagTypeRegistry, nullptr);
  }
  EXPECT_TRUE(host.messages.empty());
}

// Enter on the focused button clicks it, as on any dialog.
TEST_F(FormTest, EnterOnAFocusedButtonClicksIt) {
  form->Show();
  desktop::Press(form->pbRun, desktop::Key::Return);
  EXPECT_EQ(host.Boxes().size(), 2u);  // the two input-file checks of an empty window
}

}  // namespace
