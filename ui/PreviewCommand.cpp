// Review > Preview...: the first records as a run with the fields as they
// stand would read and convert them, in a window of their own. Nothing is
// checked first and nothing is asked: what cannot be read is shown there.
#include "ConvertForm.h"
#include "PreviewForm.h"

using namespace vcl;

ConversionRequest TfrmConvert::PreviewRequest() const {
  ConversionRequest request = RunRequest();
  for (std::string* text : {&request.input, &request.output, &request.report, &request.inLength, &request.outLength,
                            &request.siteCol, &request.histCol, &request.behCol, &request.icd3HistCol,
                            &request.icd3BehCol, &request.flagsCol})
    *text = Trim(*text);
  TakeIdColumns(request);
  return request;
}

const RecordFormat& TfrmConvert::ChosenRecordFormat(const std::string& input) const {
  const std::string name = RecordFormatName();
  return ::ChooseRecordFormat(name.empty() ? "fixed-width" : name, input);
}

// The table has the focus, for the keys that move through its rows.
void TfrmConvert::PreviewClick(TObject*) {
  frmPreview->ShowPreview();
  frmPreview->Show();
  frmPreview->grRecords->SetFocus();
}
