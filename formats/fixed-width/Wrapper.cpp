/*
 * Gathers the separate field texts into a FixedWidthOptions and hands them to ConvertFixedWidth,
 * which does the checking and the conversion.
 */
#include "formats/fixed-width/Wrapper.h"

#include "formats/fixed-width/FixedWidthRun.h"

int Wrapper(const char* inputFile, const char* outputFile, const char* reportFile, const char* inLength,
            const char* outLength, const char* siteCol, const char* histCol, const char* behCol,
            const char* icd3HistCol, const char* icd3BehCol, bool onlyIfBlank, const char* conversionCol,
            const char* flagsCol, RunObserver* observer) {
  FixedWidthOptions options;
  options.input = inputFile;
  options.output = outputFile;
  options.report = reportFile;
  options.inLength = inLength;
  options.outLength = outLength;
  options.siteCol = siteCol;
  options.histCol = histCol;
  options.behCol = behCol;
  options.icd3HistCol = icd3HistCol;
  options.icd3BehCol = icd3BehCol;
  options.conversionCol = conversionCol;
  options.flagsCol = flagsCol;
  options.onlyIfBlank = onlyIfBlank;
  // The ID columns keep their "0" defaults and the review target is empty. The returned counts are
  // dropped, so a failure reaches the caller only as an exception, not as another return value.
  ConvertFixedWidth(options, {}, observer);
  return 0;
}
