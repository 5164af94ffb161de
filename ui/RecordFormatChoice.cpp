// The record format choice: fixed-width records (the window as it always
// was), NAACCR XML or delimited text. With NAACCR XML the nine column and
// length boxes do not apply and are disabled (their texts are kept for a
// return to fixed width). With delimited text the seven column boxes hold
// column names instead of numbers, each format keeping its own texts (they
// are swapped as the choice changes), their labels name them as column names
// (the fixed-width captions come back with fixed width), an empty box shows
// the NAACCR item name it takes, the boxes widen into the room the
// fixed-width layout leaves beside them, the two lengths are disabled and the
// separator choice applies. The choice is kept in settings files under its
// own key, which a file saved for fixed-width records does not hold.
#include "ConvertForm.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "engine/ICDException.h"
#include "formats/csv/CsvColumns.h"

using namespace vcl;

namespace {

constexpr char kNaaccrXmlName[] = "naaccr-xml";
constexpr char kDelimitedTextName[] = "csv";

// A box that holds a column: its left edge and width for a number (as laid
// out) and for a name (the input boxes start further left, where their
// shorter labels leave room, as the record format choice stands to their
// right), the part of a delimited-text run it names (whose NAACCR name an empty
// box takes), and its label with the caption delimited text gives it (the
// fixed-width caption is the layout's, ConvertFormLayout.cpp).
struct ColumnBox {
  TEdit* TfrmConvert::*box;
  int numberLeft, numberWidth;
  int nameLeft, nameWidth;
  std::string CsvColumnNames::*part;
  TLabel* TfrmConvert::*label;
  const char* nameCaption;
};

constexpr ColumnBox kColumnBoxes[] = {
    {&TfrmConvert::ebSiteCol, 260, 50, 205, 120, &CsvColumnNames::site, &TfrmConvert::Label2,
     "ICD-O-2 Site Column Name:"},
    {&TfrmConvert::ebHistCol, 260, 50, 205, 120, &CsvColumnNames::histology, &TfrmConvert::Label3,
     "ICD-O-2 Histology Column Name:"},
    {&TfrmConvert::ebBehCol, 260, 50, 205, 120, &CsvColumnNames::behavior, &TfrmConvert::Label4,
     "ICD-O-2 Behavior Column Name:"},
    {&TfrmConvert::ebICD3HistCol, 260, 50, 260, 150, &CsvColumnNames::newHistology, &TfrmConvert::Label7,
     "ICD-O-3 Histology Column Name:"},
    {&TfrmConvert::ebICD3BehCol, 260, 50, 260, 150, &CsvColumnNames::newBehavior, &TfrmConvert::Label8,
     "ICD-O-3 Behavior Column Name:"},
    {&TfrmConvert::ebFlagsCol, 260, 50, 260, 150, &CsvColumnNames::flags, &TfrmConvert::Label9,
     "Conversion Flags Column Name:"},
    {&TfrmConvert::ebConversion, 260, 50, 260, 150, &CsvColumnNames::conversion, &TfrmConvert::Label13,
     "ICD-O-3 Conversion Flag Column Name:"},
};

// The notes under the two optional boxes, as delimited text has them.
struct OptionalNote {
  TLabel* TfrmConvert::*label;
  const char* nameCaption;
};

constexpr OptionalNote kOptionalNotes[] = {
    {&TfrmConvert::Label14, "Optional - leave empty if not wanted."},
    {&TfrmConvert::Label12, "Optional - leave empty if not wanted."},
};

// Shows one caption set's text and keeps the other's for a return; `kept`
// starts empty, standing for the name caption.
void SwapCaption(TLabel* label, std::string& kept, const char* nameCaption) {
  std::string shown = label->Caption();
  label->Caption = kept.empty() ? std::string(nameCaption) : kept;
  kept = std::move(shown);
}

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

void Place(TEdit* box, int left, int width) {
  const TRect at = box->BoundsRect();
  box->SetBounds(left, at.Top, width, at.Height);
}

}  // namespace

void TfrmConvert::RecordFormatClick(TObject*) {
  static_assert(std::size(kColumnBoxes) == kColumnBoxCount);
  static_assert(std::size(kColumnBoxes) + std::size(kOptionalNotes) == kSwappedCaptionCount);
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
    const ColumnBox& column = kColumnBoxes[i];
    TEdit* box = this->*column.box;
    std::string shown = box->Text();
    box->Text = keptColumnTexts_[i];
    keptColumnTexts_[i] = std::move(shown);
    if (names)
      Place(box, column.nameLeft, column.nameWidth);
    else
      Place(box, column.numberLeft, column.numberWidth);
    box->TextHint = names ? CsvColumnName(CsvColumnNames{}, column.part) : std::string();
  }
  for (std::size_t i = 0; i < kColumnBoxCount; ++i)
    SwapCaption(this->*kColumnBoxes[i].label, keptCaptions_[i], kColumnBoxes[i].nameCaption);
  for (std::size_t i = 0; i < std::size(kOptionalNotes); ++i)
    SwapCaption(this->*kOptionalNotes[i].label, keptCaptions_[kColumnBoxCount + i], kOptionalNotes[i].nameCaption);
  namesShown_ = names;
}

// The name box holding "0", which the fixed-width boxes took for "none", is
// refused: 0 is no column name.
bool TfrmConvert::ColumnNamesAreValid() {
  if (!namesShown_) return true;
  for (std::size_t i = 0; i < kColumnBoxCount; ++i) {
    TEdit* box = this->*kColumnBoxes[i].box;
    if (Trim(box->Text) != "0") continue;
    const std::string naaccr = CsvColumnName(CsvColumnNames{}, kColumnBoxes[i].part);
    std::string name = kColumnBoxes[i].nameCaption;
    name.pop_back();  // the colon
    Application->MessageBox(name + " cannot be 0: leave it empty " +
                                (naaccr.empty() ? std::string("if not wanted.") : "to take " + naaccr + "."),
                            "Error!", MB_OK);
    focusAfterRun_ = box;
    return false;
  }
  return true;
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
