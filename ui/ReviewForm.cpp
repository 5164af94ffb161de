// The review-list window: its layout, the list it shows and its commands.
#include "ReviewForm.h"

#include <iterator>

#include "BusyWork.h"
#include "ColumnTitles.h"
#include "FieldFolder.h"
#include "RunMessages.h"

#include "review/ReviewColumns.h"
#include "review/ReviewReason.h"

using namespace vcl;

namespace {

struct Bounds {
  int left, top, width, height;
};

template <class C>
C* Place(TfrmReview* form, TWinControl* parent, const char* name, Bounds at, int tab = -1,
         int anchors = akLeft | akTop) {
  C* control = new C(form);
  control->Parent = parent;
  control->Name = name;
  control->Anchors = anchors;
  control->SetBounds(at.left, at.top, at.width, at.height);
  if constexpr (std::is_base_of_v<TWinControl, C>)
    if (tab >= 0) control->TabOrder = tab;
  return control;
}

TLabel* Label(TfrmReview* form, TWinControl* parent, const char* name, const char* caption, int left, int top) {
  TLabel* label = Place<TLabel>(form, parent, name, {left, top, 0, 0});
  label->Caption = caption;
  return label;
}

TButton* Button(TfrmReview* form, TWinControl* parent, const char* name, const char* caption, Bounds at, int tab,
                void (TfrmReview::*onClick)(TObject*), int anchors = akLeft | akTop) {
  TButton* button = Place<TButton>(form, parent, name, at, tab, anchors);
  button->Caption = caption;
  button->OnClick = Method(form, onClick);
  return button;
}

constexpr const char* kListFilter = "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*";
constexpr const char* kAllReasons = "All reasons";

// A column of the table, in the order shown: the record number and the IDs,
// the codes read and proposed, the reason, then the flags (the file keeps its
// own order). The title is shown on two lines; the file's title is the
// column's hint where it says more. A null title shows the file's own (the
// IDs').
struct ShownColumn {
  review::Column column;
  const char* title;
};

constexpr ShownColumn kShownColumns[] = {
    {review::kRecord, "Record"},
    {review::kId, nullptr},
    {review::kId2, nullptr},
    {review::kSite, "Site"},
    {review::kHistology, "ICD-O-2\nHistology"},
    {review::kBehavior, "ICD-O-2\nBehavior"},
    {review::kNewHistology, "ICD-O-3\nHistology"},
    {review::kNewBehavior, "ICD-O-3\nBehavior"},
    {review::kReason, "Reason"},
    {review::kHandReview, "Hand\nReview"},
    {review::kInvalidSite, "Inv.\nSite"},
    {review::kInvalidHistology, "Inv.\nHist."},
    {review::kInvalidBehavior, "Inv.\nBeh."},
};
static_assert(std::size(kShownColumns) == review::kColumnCount, "every column has its place");
// Record, ID and ID2 stay in view when the table scrolls sideways.
constexpr int kFrozenColumns = 3;

}  // namespace

int TfrmReview::FileColumn(int shown) { return kShownColumns[shown].column; }

int TfrmReview::ShownColumn(int file) {
  for (int shown = 0; shown < review::kColumnCount; ++shown)
    if (kShownColumns[shown].column == file) return shown;
  return -1;
}

// The table's rows: the view's, while a list is open.
class TfrmReview::GridSource : public TGridSource {
 public:
  GridSource(review::ReviewList& list, review::ReviewListView& view) : list_(list), view_(view) {}
  int ColumnCount() override { return list_.IsOpen() ? review::kColumnCount : 0; }
  // On two lines, the IDs' broken at their last blank ("Patient ID" over "Number").
  std::string ColumnTitle(int column) override {
    if (const char* title = kShownColumns[column].title) return title;
    return OnTwoLines(list_.Title(FileColumn(column)));
  }
  std::string ColumnHint(int column) override { return HintFor(ColumnTitle(column), list_.Title(FileColumn(column))); }
  std::int64_t RowCount() override { return list_.IsOpen() ? static_cast<std::int64_t>(view_.RowCount()) : 0; }
  std::string Cell(std::int64_t row, int column) override {
    return view_.Cell(static_cast<std::size_t>(row), FileColumn(column));
  }
  // Record numbers up to the last one, and every other value, fit whole.
  std::string WidestCell(int column) override { return list_.IsOpen() ? list_.LongestValue(FileColumn(column)) : ""; }

 private:
  review::ReviewList& list_;
  review::ReviewListView& view_;
};

TfrmReview::TfrmReview(TComponent* Owner, TKeyPressEvent numberKeys)
    : TForm(Owner), view_(list_), source_(std::make_unique<GridSource>(list_, view_)) {
  CreateControls(std::move(numberKeys));
  grRecords->SetSource(source_.get());
}

TfrmReview::~TfrmReview() = default;

// Laid out for a client area of 940 x 520 at 96 dpi, which a 1366 x 768
// screen at 125 % (1092 x 614 at 96 dpi, less the task bar and the title
// bar) shows whole; it can be made larger, or smaller down to 720 x 400. The
// table takes what the window gains, the buttons keep to the bottom right.
void TfrmReview::CreateControls(TKeyPressEvent numberKeys) {
  constexpr int kAcross = akLeft | akTop | akRight, kCorner = akRight | akBottom;
  Caption = "Records for Review";
  SetClientSize(940, 520);
  SetSizeable(720, 400);
  SetFont("MS Sans Serif", 11);

  GroupBox1 = Place<TGroupBox>(this, this, "GroupBox1", {10, 3, 920, 110}, 0, kAcross);
  GroupBox1->Caption = "Review File Information";
  Label1 = Label(this, GroupBox1, "Label1", "Review File Name:", 10, 25);
  ebReviewFile = Place<TEdit>(this, GroupBox1, "ebReviewFile", {130, 20, 680, 21}, 0, kAcross);
  pbReviewBrowse = Button(this, GroupBox1, "pbReviewBrowse", "Browse...", {820, 18, 75, 25}, 1,
                          &TfrmReview::pbReviewBrowseClick, akTop | akRight);
  Label2 = Label(this, GroupBox1, "Label2", "ID Start Column:", 10, 57);
  ebIdCol = Place<TEdit>(this, GroupBox1, "ebIdCol", {130, 50, 50, 21}, 2);
  Label3 = Label(this, GroupBox1, "Label3", "Length:", 200, 57);
  ebIdLength = Place<TEdit>(this, GroupBox1, "ebIdLength", {250, 50, 50, 21}, 3);
  Label4 = Label(this, GroupBox1, "Label4", "ID2 Start Column:", 10, 87);
  ebId2Col = Place<TEdit>(this, GroupBox1, "ebId2Col", {130, 80, 50, 21}, 4);
  Label5 = Label(this, GroupBox1, "Label5", "Length:", 200, 87);
  ebId2Length = Place<TEdit>(this, GroupBox1, "ebId2Length", {250, 80, 50, 21}, 5);
  for (TEdit* number : {ebIdCol, ebIdLength, ebId2Col, ebId2Length}) number->OnKeyPress = numberKeys;
  Label6 = Label(this, GroupBox1, "Label6", "Optional - Run lists the records for review in this file.", 330, 57);
  Label7 = Label(this, GroupBox1, "Label7", "The IDs name each record, as a patient and a tumor number.", 330, 87);

  Label8 = Label(this, this, "Label8", "Show:", 10, 127);
  cbReason = Place<TComboBox>(this, this, "cbReason", {60, 122, 220, 21}, 1);
  cbReason->AddItem(kAllReasons);
  for (const review::ReasonKindName& kind : review::kReasonKinds) cbReason->AddItem(kind.name);
  cbReason->ItemIndex = 0;
  cbReason->OnChange = Method(this, &TfrmReview::cbReasonChange);
  lbListed = Label(this, this, "lbListed", "No list shown.", 300, 127);

  grRecords = Place<TVirtualGrid>(this, this, "grRecords", {10, 150, 920, 325}, 2, akLeft | akTop | akRight | akBottom);
  grRecords->OnColumnClick = Method(this, &TfrmReview::grRecordsColumnClick);
  grRecords->SetFrozenColumns(kFrozenColumns);
  pbSaveList = Button(this, this, "pbSaveList", "Save List As...", {730, 485, 100, 25}, 3, &TfrmReview::pbSaveListClick,
                      kCorner);
  pbClose = Button(this, this, "pbClose", "Close", {840, 485, 90, 25}, 4, &TfrmReview::pbCloseClick, kCorner);
  pbClose->Cancel = true;  // Escape closes the window

  SaveDialog = new TSaveDialog(this);
  FitFontToCaptions(8);
}

// The table is emptied first: nothing reads the list while it is opened
// beside the window's thread.
bool TfrmReview::ShowList(const std::string& file) {
  CloseList();
  std::string error;
  bool opened = false;
  cbReason->ItemIndex = 0;
  WorkWhileBusy([&] {
    opened = list_.Open(file, error);
    view_.SetFilter(0);
    view_.Reset();
  });
  grRecords->Refresh();
  grRecords->SetSortMark(-1, false);
  if (opened) grRecords->FitColumns();
  ShowCount();
  if (!opened) Application->MessageBox(error, "Error!", MB_OK);
  return opened;
}

void TfrmReview::CloseList() {
  list_.Close();
  view_.Reset();
  grRecords->Refresh();
  ShowCount();
}

// "1,412 records for review in FILE", or "3 of 1,412 ..." when filtered.
void TfrmReview::ShowCount() {
  if (!list_.IsOpen()) {
    lbListed->Caption = "No list shown.";
    return;
  }
  const auto total = static_cast<std::int64_t>(list_.RowCount()), shown = static_cast<std::int64_t>(view_.RowCount());
  std::string text = shown == total ? GroupedNumber(total) : GroupedNumber(shown) + " of " + GroupedNumber(total);
  text += total == 1 ? " record for review in " : " records for review in ";
  lbListed->Caption = text + list_.Path();
}

void TfrmReview::pbReviewBrowseClick(TObject*) {
  SaveDialog->DefaultExt = "csv";
  SaveDialog->Filter = kListFilter;
  SaveDialog->Options << ofOverwritePrompt;
  SaveDialog->Title = "Save Review File As";
  SaveDialog->FileName = "";
  SaveDialog->InitialDir = FolderOfName(ebReviewFile->Text);
  if (!SaveDialog->Execute()) return;
  ebReviewFile->Text = Trim(SaveDialog->FileName);
}

void TfrmReview::cbReasonChange(TObject*) {
  const int index = cbReason->ItemIndex;
  view_.SetFilter(index <= 0 ? 0 : review::kReasonKinds[index - 1].kind);
  grRecords->Refresh();
  ShowCount();
}

// A second click on the column sorted by turns the order round. The order is
// worked out beside the window's thread, while the table shows the old one.
void TfrmReview::grRecordsColumnClick(TObject*, int Column) {
  if (!list_.IsOpen()) return;
  const int column = FileColumn(Column);
  const bool descending = view_.SortColumn() == column && !view_.Descending();
  std::vector<std::uint32_t> order;
  WorkWhileBusy([&] { order = view_.SortedOrder(column, descending); });
  view_.ShowOrder(std::move(order), column, descending);
  grRecords->Refresh();
  grRecords->SetSortMark(Column, descending);
}

void TfrmReview::pbSaveListClick(TObject*) {
  if (!list_.IsOpen()) return;
  SaveDialog->DefaultExt = "csv";
  SaveDialog->Filter = kListFilter;
  SaveDialog->Options << ofOverwritePrompt;
  SaveDialog->Title = "Save Review List As";
  SaveDialog->FileName = "";
  SaveDialog->InitialDir = FolderOfName(list_.Path());
  if (!SaveDialog->Execute()) return;
  std::string error;
  bool saved = false;
  WorkWhileBusy([&] { saved = view_.SaveAs(SaveDialog->FileName, error); });
  if (!saved) Application->MessageBox("Review List " + error, "Error!", MB_OK);
}

void TfrmReview::pbCloseClick(TObject*) { Close(); }
