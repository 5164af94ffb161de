// The preview window: its layout, its two tables and its commands.
#include "PreviewForm.h"

#include "RunMessages.h"

using namespace vcl;

namespace {

struct Bounds {
  int left, top, width, height;
};

template <class C>
C* Place(TfrmPreview* form, const char* name, Bounds at, int tab) {
  C* control = new C(form);
  control->Parent = form;
  control->Name = name;
  control->SetBounds(at.left, at.top, at.width, at.height);
  if constexpr (std::is_base_of_v<TWinControl, C>) control->TabOrder = tab;
  return control;
}

TButton* Button(TfrmPreview* form, const char* name, const char* caption, Bounds at, int tab,
                void (TfrmPreview::*onClick)(TObject*)) {
  TButton* button = Place<TButton>(form, name, at, tab);
  button->Caption = caption;
  button->OnClick = Method(form, onClick);
  return button;
}

// Shows the hourglass for its lifetime.
class HourGlass {
 public:
  HourGlass() { Screen->Cursor = crHourGlass; }
  ~HourGlass() { Screen->Cursor = crDefault; }
  HourGlass(const HourGlass&) = delete;
  HourGlass& operator=(const HourGlass&) = delete;
};

}  // namespace

// What to check: what keeps the settings from being read, then each warning.
class TfrmPreview::NotesSource : public TGridSource {
 public:
  explicit NotesSource(const Preview& preview) : preview_(preview) {}
  int ColumnCount() override { return 1; }
  std::string ColumnTitle(int) override { return "What to check"; }
  std::int64_t RowCount() override {
    return static_cast<std::int64_t>(preview_.warnings.size()) + (preview_.problem.empty() ? 0 : 1);
  }
  std::string Cell(std::int64_t row, int) override {
    if (!preview_.problem.empty()) {
      if (row == 0) return "Not read: " + preview_.problem;
      --row;
    }
    return preview_.warnings[static_cast<std::size_t>(row)];
  }

 private:
  const Preview& preview_;
};

// One row per record, in the columns the preview shows.
class TfrmPreview::RecordsSource : public TGridSource {
 public:
  explicit RecordsSource(const Preview& preview) : preview_(preview) {}
  int ColumnCount() override { return static_cast<int>(preview_.columns.size()); }
  // On two lines, broken at the last blank ("ICD-O-2" over "Histology").
  std::string ColumnTitle(int column) override {
    std::string title = preview_.titles[preview_.columns[static_cast<std::size_t>(column)]];
    const std::size_t blank = title.rfind(' ');
    if (blank != std::string::npos) title[blank] = '\n';
    return title;
  }
  std::int64_t RowCount() override { return static_cast<std::int64_t>(preview_.rows.size()); }
  std::string Cell(std::int64_t row, int column) override {
    return preview_.rows[static_cast<std::size_t>(row)].cells[preview_.columns[static_cast<std::size_t>(column)]];
  }

 private:
  const Preview& preview_;
};

TfrmPreview::TfrmPreview(TComponent* Owner, TSettingsEvent settings)
    : TForm(Owner), settings_(std::move(settings)), notes_(std::make_unique<NotesSource>(preview_)),
      records_(std::make_unique<RecordsSource>(preview_)) {
  CreateControls();
  grNotes->SetSource(notes_.get());
  grRecords->SetSource(records_.get());
}

TfrmPreview::~TfrmPreview() = default;

void TfrmPreview::CreateControls() {
  Caption = "Preview";
  SetClientSize(940, 600);
  SetFont("MS Sans Serif", 11);
  lbShown = Place<TLabel>(this, "lbShown", {10, 10, 0, 0}, -1);
  lbShown->Caption = "No records shown.";
  grNotes = Place<TVirtualGrid>(this, "grNotes", {10, 32, 920, 92}, 0);
  grRecords = Place<TVirtualGrid>(this, "grRecords", {10, 134, 920, 418}, 1);
  pbRefresh = Button(this, "pbRefresh", "Refresh", {740, 565, 90, 25}, 2, &TfrmPreview::pbRefreshClick);
  pbClose = Button(this, "pbClose", "Close", {840, 565, 90, 25}, 3, &TfrmPreview::pbCloseClick);
  FitFontToCaptions(8);
}

void TfrmPreview::ShowPreview() {
  HourGlass busy;
  const Settings settings = settings_();
  preview_ = PreviewRecords(settings.request, *settings.format, kRecordsShown, kOnlyIfBlankNamed);
  const std::string of = " of " + settings.request.input + " (" + settings.format->title + ")";
  const std::size_t shown = preview_.rows.size();
  lbShown->Caption = shown == 0 ? "No record" + of + " could be read."
                                : "Records 1 to " + std::to_string(shown) + of +
                                      ", read and converted as a run with these settings would; nothing is written.";
  grNotes->Refresh();
  grNotes->FitColumns();
  grRecords->Refresh();
  grRecords->FitColumns();
}

void TfrmPreview::pbRefreshClick(TObject*) { ShowPreview(); }

void TfrmPreview::pbCloseClick(TObject*) { Close(); }
