// The record format choice: fixed-width records (the window as it always
// was) or NAACCR XML. With NAACCR XML the nine column and length boxes do not
// apply and are disabled (their texts are kept for a return to fixed width);
// the choice is kept in settings files under its own key, which a file saved
// for fixed-width records does not hold.
#include "ConvertForm.h"

#include <algorithm>
#include <cctype>

#include "batch/ICDException.h"

using namespace vcl;

namespace {

constexpr char kNaaccrXmlName[] = "naaccr-xml";

// The boxes that belong to fixed-width records only.
constexpr TEdit* TfrmConvert::*kFixedWidthBoxes[] = {
    &TfrmConvert::ebSiteCol,     &TfrmConvert::ebHistCol,    &TfrmConvert::ebBehCol,
    &TfrmConvert::ebInLength,    &TfrmConvert::ebICD3HistCol, &TfrmConvert::ebICD3BehCol,
    &TfrmConvert::ebConversion,  &TfrmConvert::ebFlagsCol,   &TfrmConvert::ebOutLength,
};

bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void TfrmConvert::RecordFormatClick(TObject*) {
  try {
    const bool fixedWidth = !NaaccrXmlChosen();
    for (TEdit* TfrmConvert::*box : kFixedWidthBoxes) (this->*box)->Enabled = fixedWidth;
  } catch (ICDException& x) {
    ShowError(x, "RecordFormatClick", "TfrmMain");
  }
}

bool TfrmConvert::NaaccrXmlChosen() const { return rbNaaccrXml->Checked; }

std::string TfrmConvert::RecordFormatName() const { return NaaccrXmlChosen() ? kNaaccrXmlName : ""; }

// Any other name, or none (a settings file from before the choice), is fixed width.
void TfrmConvert::ChooseRecordFormat(const std::string& name) {
  const bool naaccrXml = SameLetters(name, kNaaccrXmlName);
  rbNaaccrXml->Checked = naaccrXml;
  rbFixedWidth->Checked = !naaccrXml;
  RecordFormatClick(nullptr);
}
