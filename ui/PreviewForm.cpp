// The preview window: its layout, its table, its commands and the reading
// beside the window's thread.
#include "PreviewForm.h"

#include <algorithm>
#include <iterator>

#include "BackgroundRun.h"
#include "ColumnTitles.h"
#include "HourGlass.h"
#include "RunMessages.h"
#include "library/IcdConvert.h"

using namespace vcl;

namespace {

struct Bounds {
  int left, top, width, height;
};

template <class C>
C* Place(TfrmPreview* form, const char* name, Bounds at, int tab, int anchors = akLeft | akTop) {
  C* control = new C(form);
  control->Parent = form;
  control->Name = name;
  control->Anchors = anchors;
  control->SetBounds(at.left, at.top, at.width, at.height);
  if constexpr (std::is_base_of_v<TWinControl, C>) control->TabOrder = tab;
  return control;
}

TButton* Button(TfrmPreview* form, const char* name, const char* caption, Bounds at, int tab,
                void (TfrmPreview::*onClick)(TObject*)) {
  TButton* button = Place<TButton>(form, name, at, tab, akRight | akBottom);
  button->Caption = caption;
  button->OnClick = Method(form, onClick);
  return button;
}

// The preview of the first records, through the library entry every front
// end reads it with: the one call that reads them. A reading given up on is
// asked to stop through the observer.
Preview ReadPreview(const ConversionRequest& request, const RecordFormat& format, RunObserver& observer) {
  icd::Request asked;
  static_cast<ConversionRequest&>(asked) = request;
  asked.format = format.name;
  asked.purpose = icd::Purpose::kPreview;
  asked.previewRecords = TfrmPreview::kRecordsShown;
  asked.keepCodesSetting = kOnlyIfBlankNamed;
  icd::Result result = icd::Convert(asked, &observer);
  Preview preview = std::move(result.preview);
  if (preview.problem.empty() && result.status != icd::Status::kCompleted) preview.problem = result.message;
  return preview;
}

// How often a longer reading is looked at.
constexpr int kReadingPollMilliseconds = 50;

// A column of the table, in the order shown: what a reader needs first comes
// first. The title is shown on two lines; the preview's own title (the full
// one, or for the IDs the format's name) is the column's hint where it says
// more. A null title shows the preview's own.
struct ShownColumn {
  PreviewColumn column;
  const char* title;
};

constexpr ShownColumn kShownColumns[] = {
    {kPreviewRecord, "Record"},
    {kPreviewId, nullptr},
    {kPreviewId2, nullptr},
    {kPreviewSite, "Site"},
    {kPreviewHistology, "ICD-O-2\nHistology"},
    {kPreviewBehavior, "ICD-O-2\nBehavior"},
    {kPreviewIcdO3AsRead, "ICD-O-3\nin Record"},
    {kPreviewNewHistology, "Proposed\nHistology"},
    {kPreviewNewBehavior, "Proposed\nBehavior"},
    {kPreviewReason, "Reason"},
    {kPreviewHandling, "Handling"},
    {kPreviewHandReview, "Hand\nReview"},
    {kPreviewInvalidSite, "Inv.\nSite"},
    {kPreviewInvalidHistology, "Inv.\nHist."},
    {kPreviewInvalidBehavior, "Inv.\nBeh."},
    {kPreviewSiteBytes, "Site\nBytes"},
    {kPreviewHistologyBytes, "Histology\nBytes"},
    {kPreviewBehaviorBytes, "Behavior\nBytes"},
    {kPreviewIcdO3Bytes, "ICD-O-3\nBytes"},
};
static_assert(std::size(kShownColumns) == kPreviewColumnCount, "every column has its place");

// The columns that stay in view when the table scrolls sideways.
bool IsFrozen(int column) { return column == kPreviewRecord || column == kPreviewId || column == kPreviewId2; }

}  // namespace

// One row per record, in the columns worth showing, in the order shown.
class TfrmPreview::RecordsSource : public TGridSource {
 public:
  explicit RecordsSource(const Preview& preview) : preview_(preview) {}

  // The preview's columns in the order shown; the number that stay in view.
  int Arrange() {
    shown_.clear();
    for (const ShownColumn& column : kShownColumns)
      if (std::find(preview_.columns.begin(), preview_.columns.end(), column.column) != preview_.columns.end())
        shown_.push_back(&column);
    return static_cast<int>(std::count_if(shown_.begin(), shown_.end(), [](const ShownColumn* c) { return IsFrozen(c->column); }));
  }

  int ColumnCount() override { return static_cast<int>(shown_.size()); }
  std::string ColumnTitle(int column) override {
    const ShownColumn& shown = *shown_[static_cast<std::size_t>(column)];
    return shown.title != nullptr ? shown.title : OnTwoLines(preview_.titles[shown.column]);
  }
  std::string ColumnHint(int column) override {
    return HintFor(ColumnTitle(column), preview_.titles[shown_[static_cast<std::size_t>(column)]->column]);
  }
  std::int64_t RowCount() override { return static_cast<std::int64_t>(preview_.rows.size()); }
  std::string Cell(std::int64_t row, int column) override {
    return preview_.rows[static_cast<std::size_t>(row)].cells[shown_[static_cast<std::size_t>(column)]->column];
  }

 private:
  const Preview& preview_;
  std::vector<const ShownColumn*> shown_;
};

TfrmPreview::TfrmPreview(TComponent* Owner, TSettingsEvent settings)
    : TForm(Owner), settings_(std::move(settings)), records_(std::make_unique<RecordsSource>(preview_)) {
  CreateControls();
  grRecords->SetSource(records_.get());
}

TfrmPreview::~TfrmPreview() { GiveUpReading(); }

// Laid out for a client area of 940 x 520 at 96 dpi, which a 1366 x 768
// screen at 125 % (1092 x 614 at 96 dpi, less the task bar and the title
// bar) shows whole; it can be made larger, or smaller down to 720 x 400. The
// table takes what the window gains, the buttons keep to the bottom right.
void TfrmPreview::CreateControls() {
  constexpr int kAcross = akLeft | akTop | akRight;
  Caption = "Preview";
  SetClientSize(940, 520);
  SetSizeable(720, 400);
  SetFont("MS Sans Serif", 11);
  lbShown = Place<TLabel>(this, "lbShown", {10, 10, 0, 0}, -1);
  lbShown->Caption = "No records shown.";
  meNotes = Place<TMemo>(this, "meNotes", {10, 32, 920, 62}, 0, kAcross);
  grRecords = Place<TVirtualGrid>(this, "grRecords", {10, 104, 920, 371}, 1, kAcross | akBottom);
  pbRefresh = Button(this, "pbRefresh", "Refresh", {740, 485, 90, 25}, 2, &TfrmPreview::pbRefreshClick);
  pbClose = Button(this, "pbClose", "Close", {840, 485, 90, 25}, 3, &TfrmPreview::pbCloseClick);
  pbClose->Cancel = true;  // Escape closes the window
  tmReading = new TTimer(this);
  tmReading->Interval = kReadingPollMilliseconds;
  tmReading->OnTimer = Method(this, &TfrmPreview::tmReadingTimer);
  FitFontToCaptions(8);
}

// Everything the reading uses is its own (copied into its closure), so that
// it can be left to end on its own.
void TfrmPreview::ShowPreview() {
  GiveUpReading();
  const Settings settings = settings_();
  of_ = " of " + settings.request.input + " (" + settings.format->title + ")";
  read_ = std::make_shared<Preview>();
  reading_ = std::make_unique<BackgroundRun>(
      [request = settings.request, format = settings.format, read = read_](RunObserver& observer) {
        *read = ReadPreview(request, *format, observer);
      });
  bool ended;
  {
    HourGlass busy;
    ended = reading_->WaitFor(kQuietTime);
  }
  if (ended) {
    ShowRead();
    return;
  }
  preview_ = Preview();
  lbShown->Caption = kWaitingText + settings.request.input + "...";
  meNotes->Text = "";
  grRecords->Refresh();
  tmReading->Enabled = true;
}

// A window closed while its reading waits no longer waits for it.
void TfrmPreview::tmReadingTimer(TObject*) {
  if (!GetVisible()) {
    GiveUpReading();
    return;
  }
  if (reading_ != nullptr && reading_->WaitFor(std::chrono::milliseconds(0))) ShowRead();
}

void TfrmPreview::ShowRead() {
  tmReading->Enabled = false;
  std::unique_ptr<BackgroundRun> reading = std::move(reading_);
  reading->Finish();
  preview_ = std::move(*read_);
  read_.reset();
  const std::size_t shown = preview_.rows.size();
  lbShown->Caption = shown == 0 ? "No record" + of_ + " could be read."
                                : "Records 1 to " + std::to_string(shown) + of_ +
                                      ", read and converted as a run with these settings would; nothing is written.";
  std::string notes = preview_.problem.empty() ? "" : "Not read: " + preview_.problem;
  for (const std::string& warning : preview_.warnings) notes += (notes.empty() ? "" : "\n") + warning;
  meNotes->Text = notes.empty() ? std::string("Nothing to check.") : "What to check:\n" + notes;
  const int frozen = records_->Arrange();
  grRecords->Refresh();
  grRecords->SetFrozenColumns(frozen);
  grRecords->FitColumns();
}

void TfrmPreview::GiveUpReading() {
  tmReading->Enabled = false;
  if (reading_ == nullptr) return;
  reading_->Abandon(nullptr);
  reading_.reset();
  read_.reset();
}

void TfrmPreview::pbRefreshClick(TObject*) { ShowPreview(); }

void TfrmPreview::pbCloseClick(TObject*) { Close(); }
