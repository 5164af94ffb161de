// The record format choice: fixed-width records (the window as it always
// was), NAACCR XML or delimited text. With NAACCR XML the nine column and
// length boxes do not apply and are disabled (their texts are kept for a
// return to fixed width). With delimited text the seven column boxes hold
// column names instead of numbers, each format keeping its own texts (they
// are swapped as the choice changes), the boxes widen into the room the
// fixed-width layout leaves beside them, the two lengths are disabled and the
// separator choice applies. The choice is kept in settings files under its
// own key, which a file saved for fixed-width records does not hold.
#include "ConvertForm.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "batch/ICDException.h"

using namespace vcl;

namespace {

constexpr char kNaaccrXmlName[] = "naaccr-xml";
constexpr char kDelimitedTextName[] = "csv";

// A box that holds a column: its width for a number (as laid out) and for a name.
struct ColumnBox {
  TEdit* TfrmConvert::*box;
  int numberWidth;
  int nameWidth;
};

constexpr ColumnBox kColumnBoxes[] = {
    {&TfrmConvert::ebSiteCol, 50, 65},      {&TfrmConvert::ebHistCol, 50, 65},
    {&TfrmConvert::ebBehCol, 50, 65},       {&TfrmConvert::ebICD3HistCol, 50, 150},
    {&TfrmConvert::ebICD3BehCol, 50, 150},  {&TfrmConvert::ebFlagsCol, 50, 150},
    {&TfrmConvert::ebConversion, 50, 150},
};

// The boxes that only fixed-width records have.
constexpr TEdit* TfrmConvert::*kLengthBoxes[] = {&TfrmConvert::ebInLength, &TfrmConvert::ebOutLength};

// The separator list, in order: its caption and the name settings files keep
// ("Automatic": the separator is told from the header row).
struct SeparatorChoice {
  const char* caption;
  const char* name;
};

constexpr SeparatorChoice kSeparators[] = {
    {"Automatic", ""}, {"Comma", "comma"}, {"Semicolon", "semicolon"}, {"Tab", "tab"}};

std::size_t ColumnBoxIndex(TEdit* TfrmConvert::*box) {
  const auto found = std::find_if(std::begin(kColumnBoxes), std::end(kColumnBoxes),
                                  [box](const ColumnBox& column) { return column.box == box; });
  return static_cast<std::size_t>(found - std::begin(kColumnBoxes));
}

bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void SetWidth(TEdit* box, int width) {
  const TRect at = box->BoundsRect();
  box->SetBounds(at.Left, at.Top, width, at.Height);
}

}  // namespace

void TfrmConvert::RecordFormatClick(TObject*) {
  static_assert(std::size(kColumnBoxes) == kColumnBoxCount);
  try {
    ShowColumnNames(DelimitedTextChosen());
    const bool columns = !NaaccrXmlChosen();
    for (const ColumnBox& column : kColumnBoxes) (this->*column.box)->Enabled = columns;
    for (TEdit* TfrmConvert::*box : kLengthBoxes) (this->*box)->Enabled = FixedWidthChosen();
    Label15->Enabled = DelimitedTextChosen();
    cbSeparator->Enabled = DelimitedTextChosen();
  } catch (ICDException& x) {
    ShowError(x, "RecordFormatClick", "TfrmMain");
  }
}

bool TfrmConvert::NaaccrXmlChosen() const { return rbNaaccrXml->Checked; }

bool TfrmConvert::DelimitedTextChosen() const { return rbDelimitedText->Checked; }

std::string TfrmConvert::RecordFormatName() const {
  return NaaccrXmlChosen() ? kNaaccrXmlName : DelimitedTextChosen() ? kDelimitedTextName : "";
}

// Any other name, or none (a settings file from before the choice), is fixed width.
void TfrmConvert::ChooseRecordFormat(const std::string& name) {
  const bool naaccrXml = SameLetters(name, kNaaccrXmlName);
  const bool delimitedText = SameLetters(name, kDelimitedTextName);
  rbNaaccrXml->Checked = naaccrXml;
  rbDelimitedText->Checked = delimitedText;
  rbFixedWidth->Checked = !naaccrXml && !delimitedText;
  RecordFormatClick(nullptr);
}

void TfrmConvert::ShowColumnNames(bool names) {
  if (names == namesShown_) return;
  for (std::size_t i = 0; i < kColumnBoxCount; ++i) {
    TEdit* box = this->*kColumnBoxes[i].box;
    std::string shown = box->Text();
    box->Text = keptColumnTexts_[i];
    keptColumnTexts_[i] = std::move(shown);
    SetWidth(box, names ? kColumnBoxes[i].nameWidth : kColumnBoxes[i].numberWidth);
  }
  namesShown_ = names;
}

std::string TfrmConvert::ColumnText(TEdit* TfrmConvert::*box, bool names) const {
  if (names == namesShown_) return (this->*box)->Text();
  return keptColumnTexts_[ColumnBoxIndex(box)];
}

void TfrmConvert::SetColumnText(TEdit* TfrmConvert::*box, bool names, const std::string& text) {
  if (names == namesShown_)
    (this->*box)->Text = text;
  else
    keptColumnTexts_[ColumnBoxIndex(box)] = text;
}

bool TfrmConvert::IsColumnBox(const TObject* control) const {
  return std::any_of(std::begin(kColumnBoxes), std::end(kColumnBoxes),
                     [&](const ColumnBox& column) { return this->*column.box == control; });
}

std::string TfrmConvert::SeparatorName() const {
  const int chosen = cbSeparator->ItemIndex;
  return chosen > 0 && chosen < static_cast<int>(std::size(kSeparators)) ? kSeparators[chosen].name : "";
}

// A name that is none of the separators leaves the choice to the header row.
void TfrmConvert::ChooseSeparator(const std::string& name) {
  int chosen = 0;
  for (std::size_t i = 1; i < std::size(kSeparators); ++i)
    if (SameLetters(name, kSeparators[i].name)) chosen = static_cast<int>(i);
  cbSeparator->ItemIndex = chosen;
}

void TfrmConvert::FillSeparatorList() {
  for (const SeparatorChoice& separator : kSeparators) cbSeparator->AddItem(separator.caption);
  cbSeparator->ItemIndex = 0;
}
