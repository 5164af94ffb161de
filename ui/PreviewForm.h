// TfrmPreview: the first records of the input as a run with the main
// window's settings would read and convert them (formats/Preview.h), before
// any run: for each record its codes, the proposal, the four flags and the
// reason, and for fixed-width records the bytes around each code column with
// the code marked, so that a wrong column, record format or length shows
// before a byte is written. Above the table, what to check: settings that
// cannot be read (as the run would refuse them), then the warnings.
//
// The window asks its owner for the settings as they stand each time it
// shows the preview (Refresh, or the menu command again); it reads only the
// first records, so it opens as fast on any size of input.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "formats/Preview.h"
#include "vcl/Vcl.h"

class TfrmPreview : public vcl::TForm {
 public:
  // The request and format a run would be made with now.
  struct Settings {
    ConversionRequest request;
    const RecordFormat* format = nullptr;
  };
  using TSettingsEvent = std::function<Settings()>;

  // The records shown.
  static constexpr std::int64_t kRecordsShown = 100;

  TfrmPreview(vcl::TComponent* Owner, TSettingsEvent settings);
  ~TfrmPreview() override;

  vcl::TLabel* lbShown;
  vcl::TVirtualGrid* grNotes;
  vcl::TVirtualGrid* grRecords;
  vcl::TButton* pbRefresh;
  vcl::TButton* pbClose;

  void pbRefreshClick(vcl::TObject* Sender);
  void pbCloseClick(vcl::TObject* Sender);

  // Previews the input with the settings as they stand now.
  void ShowPreview();

  const Preview& Shown() const { return preview_; }

 private:
  class NotesSource;
  class RecordsSource;

  void CreateControls();

  TSettingsEvent settings_;
  Preview preview_;
  std::unique_ptr<NotesSource> notes_;
  std::unique_ptr<RecordsSource> records_;
};
