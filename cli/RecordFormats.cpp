#include "cli/RecordFormats.h"

#include "formats/naaccr-xml/NaaccrXmlDetect.h"
#include "formats/naaccr-xml/NaaccrXmlRun.h"

namespace {

void RunFixedWidth(const ConvertOptions& o, ReviewSink*, RunObserver* observer) {
  Wrapper(o.input.c_str(), o.output.c_str(), o.report.c_str(), o.inLength.c_str(), o.outLength.c_str(),
          o.siteCol.c_str(), o.histCol.c_str(), o.behCol.c_str(), o.icd3HistCol.c_str(), o.icd3BehCol.c_str(),
          o.onlyIfBlank, o.conversionCol.c_str(), o.flagsCol.c_str(), observer);
}

bool IsNaaccrXml(const std::string& input) { return LooksLikeNaaccrXml(input.c_str()); }

void RunNaaccrXml(const ConvertOptions& o, ReviewSink* review, RunObserver* observer) {
  NaaccrXmlOptions options;
  options.onlyIfBlank = o.onlyIfBlank;
  options.conversionFlag = !o.noConversionFlag;
  options.flagsItem = o.flagsItem;
  ConvertNaaccrXml(o.input.c_str(), o.output.c_str(), o.report.c_str(), options, review, observer);
}

const RecordFormat kFormats[] = {
    {"fixed-width", "records of a fixed length, codes at the columns given (the default)", nullptr, false,
     &RunFixedWidth},
    {"naaccr-xml", "NAACCR XML, plain or gzip (chosen by itself for such an input)", &IsNaaccrXml, true,
     &RunNaaccrXml},
};

}  // namespace

std::span<const RecordFormat> RecordFormats() { return kFormats; }

const RecordFormat* FindRecordFormat(std::string_view name) {
  for (const RecordFormat& format : kFormats)
    if (name == format.name) return &format;
  return nullptr;
}

const RecordFormat& ChooseRecordFormat(const ConvertOptions& options) {
  if (const RecordFormat* named = FindRecordFormat(options.format)) return *named;
  for (const RecordFormat& format : kFormats)
    if (format.recognises != nullptr && format.recognises(options.input)) return format;
  return kFormats[0];
}
