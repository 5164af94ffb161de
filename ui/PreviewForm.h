// TfrmPreview: the first records of the input as a run with the main
// window's settings would read and convert them (formats/Preview.h), before
// any run: for each record its codes, the proposal, the reason, the flags,
// and for fixed-width records the bytes around each code column with the
// code marked, so that a wrong column, record format or length shows before a
// byte is written. Above the table, what to check: settings that cannot be
// read (as the run would refuse them), then the warnings, each wrapped to the
// window's width.
//
// The window asks its owner for the settings as they stand each time it
// shows the preview (Refresh, or the menu command again); it reads only the
// first records, so it opens as fast on any size of input. The reading runs
// beside the window's thread: one that ends within kQuietTime looks as a
// reading on the window's thread would (the hourglass, then the records);
// a longer one (an input that is a pipe nobody writes to yet) shows
// kWaitingText while the window stays usable, and its records when it ends.
// A reading still waiting when the window closes, or when Refresh starts
// another, is left to end on its own (BackgroundRun::Abandon): nothing ever
// waits for it.
//
// The table shows the record number and the IDs first, then the codes read,
// the codes proposed and the reason, then the flags and the byte strips; the
// record number and the IDs stay in view when the table scrolls sideways.
// The window can be resized and maximized (its smallest size fits a
// 1366 x 768 screen at 125 %), and Escape closes it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/Preview.h"
#include "vcl/Vcl.h"

class BackgroundRun;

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
  // A reading that ends sooner shows no waiting text.
  static constexpr std::chrono::milliseconds kQuietTime{500};
  // Shown, with the input's name after it, while a longer reading waits.
  static constexpr const char* kWaitingText = "Waiting for input from ";

  TfrmPreview(vcl::TComponent* Owner, TSettingsEvent settings);
  ~TfrmPreview() override;

  vcl::TLabel* lbShown;
  vcl::TMemo* meNotes;
  vcl::TVirtualGrid* grRecords;
  vcl::TButton* pbRefresh;
  vcl::TButton* pbClose;
  vcl::TTimer* tmReading;

  void pbRefreshClick(vcl::TObject* Sender);
  void pbCloseClick(vcl::TObject* Sender);
  void tmReadingTimer(vcl::TObject* Sender);

  // Previews the input with the settings as they stand now.
  void ShowPreview();
  // Whether a reading started here has not ended and is still awaited.
  bool Reading() const { return reading_ != nullptr; }

  const Preview& Shown() const { return preview_; }

 private:
  class RecordsSource;

  void CreateControls();
  // Shows what the reading that ended read.
  void ShowRead();
  // Leaves a reading that has not ended to end on its own.
  void GiveUpReading();

  TSettingsEvent settings_;
  Preview preview_;
  std::string of_;  // " of INPUT (FORMAT)" of the reading shown or awaited
  std::unique_ptr<BackgroundRun> reading_;
  std::shared_ptr<Preview> read_;  // what reading_ reads into; its own too
  std::unique_ptr<RecordsSource> records_;
};
