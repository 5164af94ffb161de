// TfrmReview: the records a person must review, and where the runs list them.
//
// The window shows a review list (a review file) as a table that reads its
// rows from the file as they come into view: a click on a column title sorts
// by that column (again: the other way round), "Show" keeps only the records
// of one reason, and "Save List As..." writes the rows shown, in the order
// shown, to a CSV file. The table shows the record number and the IDs first
// (they stay in view when it scrolls sideways), then the codes read and
// proposed and the reason, then the flags; the file keeps its own order.
// Every column is as wide as its widest value (the last one also takes the
// room left); typing in the table searches nothing. Opening, sorting and saving a long list run beside the window's
// thread under the busy cursor, so the windows keep painting. The window can
// be resized and maximized (its smallest size fits a 1366 x 768 screen at
// 125 %), and Escape closes it. Above the table are the review settings of a run: the
// review file's name (optional) and the ID columns that name each record (a
// patient number and a tumor number, say). The main window owns this window,
// runs with its settings, and saves and loads them with its own.
#pragma once

#include <cstdint>
#include <string>

#include "review/ReviewList.h"
#include "review/ReviewListView.h"
#include "vcl/Vcl.h"

class TfrmReview : public vcl::TForm {
 public:
  // numberKeys is the key filter of the number fields.
  TfrmReview(vcl::TComponent* Owner, vcl::TKeyPressEvent numberKeys);
  ~TfrmReview() override;

  vcl::TGroupBox* GroupBox1;
  vcl::TLabel* Label1;
  vcl::TEdit* ebReviewFile;
  vcl::TButton* pbReviewBrowse;
  vcl::TLabel* Label2;
  vcl::TEdit* ebIdCol;
  vcl::TLabel* Label3;
  vcl::TEdit* ebIdLength;
  vcl::TLabel* Label4;
  vcl::TEdit* ebId2Col;
  vcl::TLabel* Label5;
  vcl::TEdit* ebId2Length;
  vcl::TLabel* Label6;
  vcl::TLabel* Label7;

  vcl::TLabel* Label8;
  vcl::TComboBox* cbReason;
  vcl::TLabel* lbListed;
  vcl::TVirtualGrid* grRecords;
  vcl::TButton* pbSaveList;
  vcl::TButton* pbClose;

  vcl::TSaveDialog* SaveDialog;

  void pbReviewBrowseClick(vcl::TObject* Sender);
  void cbReasonChange(vcl::TObject* Sender);
  void grRecordsColumnClick(vcl::TObject* Sender, int Column);
  void pbSaveListClick(vcl::TObject* Sender);
  void pbCloseClick(vcl::TObject* Sender);

  // Shows the list in file, from its first row, with every reason and in
  // file order. A file that cannot be shown is reported in a message box and
  // leaves no list shown; returns false.
  bool ShowList(const std::string& file);
  // Lets go of the list shown (a run is about to write its file).
  void CloseList();
  bool HasList() const { return list_.IsOpen(); }

  // The file's column (review/ReviewColumns.h) shown as the table's column
  // `shown`, and the table's column that shows the file's column `file`.
  static int FileColumn(int shown);
  static int ShownColumn(int file);

 private:
  class GridSource;

  void CreateControls(vcl::TKeyPressEvent numberKeys);
  void ShowCount();

  review::ReviewList list_;
  review::ReviewListView view_;
  std::unique_ptr<GridSource> source_;
};
