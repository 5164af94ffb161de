// The File menu's settings-file commands: Clear, Open..., Save, Save As....
#include "ConvertForm.h"

using namespace vcl;

void TfrmConvert::ClearClick(TObject*) {}

void TfrmConvert::OpenClick(TObject*) {}

void TfrmConvert::SaveClick(TObject*) {}

void TfrmConvert::SaveAsClick(TObject*) {}
