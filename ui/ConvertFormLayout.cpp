// The window as it is laid out: every control with its name, caption,
// position (left, top, width, height; inside a group box relative to it), tab
// order within its parent, and handler.
#include "ConvertForm.h"
#include "PreviewForm.h"
#include "ReviewForm.h"

using namespace vcl;

namespace {

// The brace lists at the calls fill these in order: {410, 18, 75, 25} is a control 75 wide and 25
// high whose right edge is at 485.
struct Bounds {
  int left, top, width, height;
};

// The common start of the visible controls: the form owns each one, which is why nothing here
// deletes them, while the parent is the container it sits in and its position counts from.
template <class C>
C* Place(TfrmConvert* form, TWinControl* parent, const char* name, Bounds at) {
  C* control = new C(form);
  control->Parent = parent;
  control->Name = name;
  control->SetBounds(at.left, at.top, at.width, at.height);
  return control;
}

// The parent is the form itself, so a group box inside another one has to be made with Place
// directly, as GroupBox4 is.
TGroupBox* GroupBox(TfrmConvert* form, const char* name, const char* caption, Bounds at, int tab) {
  TGroupBox* box = Place<TGroupBox>(form, form, name, at);
  box->Caption = caption;
  box->TabOrder = tab;
  return box;
}

TLabel* Label(TfrmConvert* form, TWinControl* parent, const char* name, const char* caption, int left,
              int top) {
  TLabel* label = Place<TLabel>(form, parent, name, {left, top, 0, 0});
  label->Caption = caption;
  return label;
}

// Sets no key filter, so any character can be typed; NumberEdit builds on it and adds one.
TEdit* FileNameEdit(TfrmConvert* form, TWinControl* parent, const char* name, Bounds at, int tab) {
  TEdit* edit = Place<TEdit>(form, parent, name, at);
  edit->TabOrder = tab;
  return edit;
}

// Used for the seven column boxes and the two record lengths. The filter is the form's ValidInt,
// which lets column boxes take any key while they show column names.
TEdit* NumberEdit(TfrmConvert* form, TWinControl* parent, const char* name, Bounds at, int tab) {
  TEdit* edit = FileNameEdit(form, parent, name, at, tab);
  edit->OnKeyPress = Method(form, &TfrmConvert::ValidInt);
  return edit;
}

// The handler is a member function of the form, bound to this form by Method, so one window's
// buttons act on that window only.
TButton* Button(TfrmConvert* form, TWinControl* parent, const char* name, const char* caption, Bounds at,
                int tab, void (TfrmConvert::*onClick)(TObject*)) {
  TButton* button = Place<TButton>(form, parent, name, at);
  button->Caption = caption;
  button->TabOrder = tab;
  button->OnClick = Method(form, onClick);
  return button;
}

// Every radio button gets the same handler, so RecordFormatClick has to find out for itself which
// format is now chosen.
TRadioButton* RadioButton(TfrmConvert* form, TWinControl* parent, const char* name, const char* caption, Bounds at,
                          int tab) {
  TRadioButton* button = Place<TRadioButton>(form, parent, name, at);
  button->Caption = caption;
  button->TabOrder = tab;
  button->OnClick = Method(form, &TfrmConvert::RecordFormatClick);
  return button;
}

// A null onClick is for a heading such as File, which only opens its submenu. Items appear in the
// order they are added, so the order of the calls is the order in the menu.
TMenuItem* MenuItem(TfrmConvert* form, TMenuItem* menu, const char* caption,
                    void (TfrmConvert::*onClick)(TObject*)) {
  auto* item = new TMenuItem(form);
  item->Caption = caption;
  if (onClick != nullptr) item->OnClick = Method(form, onClick);
  menu->Add(item);
  return item;
}

}  // namespace

// Called first by the constructor, as the destructor and the handlers use the pointers set here
// without checking them. The group boxes come before the controls inside them, and the steps at
// the end rely on all the boxes and labels being there.
void TfrmConvert::CreateControls() {
  Caption = "ICD-O-2 to ICD-O-3 File Conversion";
  // The group boxes end at 10 + 500 = 510 across and the bottom buttons at 489 + 25 = 514 down, so
  // both just fit.
  SetClientSize(521, 520);
  // 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
  SetFont("MS Sans Serif", 11);  // 8 points at 96 pixels per inch

  GroupBox1 = GroupBox(this, "GroupBox1", "Input File Information", {10, 3, 500, 180}, 0);
  Label1 = Label(this, GroupBox1, "Label1", "Input File Name:", 10, 30);
  ebInputFile = FileNameEdit(this, GroupBox1, "ebInputFile", {100, 20, 300, 21}, 0);
  pbInputBrowse = Button(this, GroupBox1, "pbInputBrowse", "Browse...", {410, 18, 75, 25}, 1,
                         &TfrmConvert::pbInputBrowseClick);
  Label2 = Label(this, GroupBox1, "Label2", "ICD-O-2 Topology Start Column (4 characters):", 30, 57);
  ebSiteCol = NumberEdit(this, GroupBox1, "ebSiteCol", {260, 50, 50, 21}, 2);
  Label3 = Label(this, GroupBox1, "Label3", "ICD-O-2 Histology Start Column (4 characters):", 30, 87);
  ebHistCol = NumberEdit(this, GroupBox1, "ebHistCol", {260, 80, 50, 21}, 3);
  Label4 = Label(this, GroupBox1, "Label4", "ICD-O-2 Behavior Column (1 character):", 30, 117);
  ebBehCol = NumberEdit(this, GroupBox1, "ebBehCol", {260, 110, 50, 21}, 4);
  Label5 = Label(this, GroupBox1, "Label5", "Length of Input Record:", 30, 147);
  ebInLength = NumberEdit(this, GroupBox1, "ebInLength", {260, 140, 50, 21}, 5);
  // Beside the column boxes it decides about, where no specified control is.
  GroupBox4 = Place<TGroupBox>(this, GroupBox1, "GroupBox4", {330, 50, 155, 116});
  // The box starts at 330, 20 pixels right of the column boxes (260 + 50 = 310), and ends at 485,
  // in line with the Browse button above it.
  GroupBox4->Caption = "Record Format";
  GroupBox4->TabOrder = 6;
  // The three buttons share GroupBox4 as their parent, which makes them one group: choosing one
  // clears the others.
  rbFixedWidth = RadioButton(this, GroupBox4, "rbFixedWidth", "Fixed-width records", {10, 20, 140, 17}, 0);
  rbNaaccrXml = RadioButton(this, GroupBox4, "rbNaaccrXml", "NAACCR XML", {10, 42, 140, 17}, 1);
  rbDelimitedText = RadioButton(this, GroupBox4, "rbDelimitedText", "Delimited text", {10, 64, 140, 17}, 2);
  rbFixedWidth->Checked = true;
  Label15 = Label(this, GroupBox4, "Label15", "Separator:", 10, 92);
  cbSeparator = Place<TComboBox>(this, GroupBox4, "cbSeparator", {68, 88, 80, 21});
  cbSeparator->TabOrder = 3;
  FillSeparatorList();

  GroupBox2 = GroupBox(this, "GroupBox2", "Output File Information", {10, 172, 500, 261}, 1);
  Label6 = Label(this, GroupBox2, "Label6", "Output File Name:", 10, 30);
  ebOutputFile = FileNameEdit(this, GroupBox2, "ebOutputFile", {100, 20, 300, 21}, 0);
  pbOutputBrowse = Button(this, GroupBox2, "pbOutputBrowse", "Browse...", {410, 18, 75, 25}, 1,
                          &TfrmConvert::pbOutputBrowseClick);
  Label7 = Label(this, GroupBox2, "Label7", "ICD-O-3 Histology Start Column (4 characters):", 30, 57);
  ebICD3HistCol = NumberEdit(this, GroupBox2, "ebICD3HistCol", {260, 50, 50, 21}, 2);
  Label8 = Label(this, GroupBox2, "Label8", "ICD-O-3 Behavior Column (1 character):", 30, 111);
  ebICD3BehCol = NumberEdit(this, GroupBox2, "ebICD3BehCol", {260, 104, 50, 21}, 3);
  Label13 = Label(this, GroupBox2, "Label13", "ICD-O-3 Conversion Flag  Column (1 character)::", 30, 141);
  Label14 = Label(this, GroupBox2, "Label14", "Optional - use 0 or blank if not desired.", 42, 155);
  // Tab order 6 puts this box last in the group although it stands above two others: Tab goes from
  // the behavior column to the flags column, the record length and then here.
  ebConversion = NumberEdit(this, GroupBox2, "ebConversion", {260, 134, 50, 21}, 6);
  Label9 = Label(this, GroupBox2, "Label9", "Conversion Flags Start Column (4 characters):", 30, 181);
  Label12 = Label(this, GroupBox2, "Label12", "Optional - use 0 or blank if not desired.", 42, 195);
  ebFlagsCol = NumberEdit(this, GroupBox2, "ebFlagsCol", {260, 174, 50, 21}, 4);
  Label10 = Label(this, GroupBox2, "Label10", "Length of Output Record:", 30, 226);
  ebOutLength = NumberEdit(this, GroupBox2, "ebOutLength", {260, 219, 53, 21}, 5);

  GroupBox3 = GroupBox(this, "GroupBox3", "Report File Information", {10, 424, 500, 51}, 2);
  Label11 = Label(this, GroupBox3, "Label11", "Report File Name:", 10, 25);
  ebReportFile = FileNameEdit(this, GroupBox3, "ebReportFile", {100, 21, 300, 21}, 0);
  pbReportBrowse = Button(this, GroupBox3, "pbReportBrowse", "Browse...", {410, 18, 75, 25}, 1,
                          &TfrmConvert::pbReportBrowseClick);

  pbRun = Button(this, this, "pbRun", "Run", {150, 489, 75, 25}, 3, &TfrmConvert::pbRunClick);
  pbCancel = Button(this, this, "pbCancel", "Cancel", {300, 489, 75, 25}, 4, &TfrmConvert::pbCancelClick);
  // A child of the form, though it shows in a gap of GroupBox2: 248 - 172 = 76 lies between the
  // histology box, which ends at 71, and the behavior box, which starts at 104. Moving GroupBox2
  // does not move it, and its tab order counts among the form's own controls, after Cancel.
  cbSkip = Place<TCheckBox>(this, this, "cbSkip", {38, 248, 275, 17});
  cbSkip->Caption = "Only recode if ICD-0-3 Histology field is blank filled";
  cbSkip->TabOrder = 5;

  MainMenu = new TMainMenu(this);
  File1 = MenuItem(this, MainMenu->Items, "File", nullptr);
  Clear = MenuItem(this, File1, "Clear", &TfrmConvert::ClearClick);
  Open = MenuItem(this, File1, "Open...", &TfrmConvert::OpenClick);
  Save = MenuItem(this, File1, "Save", &TfrmConvert::SaveClick);
  SaveAs = MenuItem(this, File1, "Save As...", &TfrmConvert::SaveAsClick);
  Exit = MenuItem(this, File1, "Exit", &TfrmConvert::ExitClick);
  Review1 = MenuItem(this, MainMenu->Items, "Review", nullptr);
  Preview1 = MenuItem(this, Review1, "Preview...", &TfrmConvert::PreviewClick);
  Preview1->ShortCut = "Ctrl+P";
  RecordsForReview = MenuItem(this, Review1, "Records for Review...", &TfrmConvert::RecordsForReviewClick);

  OpenDialog = new TOpenDialog(this);
  SaveDialog = new TSaveDialog(this);

  FitFontToCaptions(8);
  // Called directly, with no sender, so the handler must not rely on Sender. It stands after the
  // last box and label because it changes boxes and captions in both groups.
  RecordFormatClick(nullptr);  // the boxes as fixed-width records have them

  // The review window is handed this form's key filter, so that both windows apply one rule for
  // numbers.
  frmReview = new TfrmReview(this, Method(this, &TfrmConvert::ValidInt));
  // The preview gets a function rather than values, so that each call reads the fields as they
  // stand then. It captures this form, so it must not be called after the form has gone.
  frmPreview = new TfrmPreview(this, [this] {
    const ConversionRequest request = PreviewRequest();
    // The format is chosen for the same input name that the request carries. Its address is passed
    // on, so ChosenRecordFormat must return a reference to an object that outlives this call.
    return TfrmPreview::Settings{request, &ChosenRecordFormat(request.input)};
  });
}
