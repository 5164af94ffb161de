// Saves a picture of the conversion window, filled in as for the bundled
// example, to the PNG file named by the first argument. Run by
// docs/screenshot.sh on Qt's offscreen platform.
#include <cstdio>

#include <QMainWindow>
#include <QPixmap>

#include "ConvertForm.h"
#include "vcl/qt/QtHandles.h"

using namespace vcl;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_screenshot OUTPUT.png\n");
    return 2;
  }
  Application->Initialize(argc, argv);
  Application->CreateForm(frmConvert);
  frmConvert->ebInputFile->Text = "examples/sample.txt";
  frmConvert->ebSiteCol->Text = "11";
  frmConvert->ebHistCol->Text = "21";
  frmConvert->ebBehCol->Text = "25";
  frmConvert->ebInLength->Text = "60";
  frmConvert->ebOutputFile->Text = "sample.out";
  frmConvert->ebICD3HistCol->Text = "31";
  frmConvert->ebICD3BehCol->Text = "35";
  frmConvert->ebConversion->Text = "46";
  frmConvert->ebFlagsCol->Text = "41";
  frmConvert->ebOutLength->Text = "60";
  frmConvert->ebReportFile->Text = "sample.rpt";
  frmConvert->Show();
  bool saved = QtWidget(frmConvert)->grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
  Application->Finalize();
  return saved ? 0 : 1;
}
