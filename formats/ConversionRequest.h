// ConversionRequest: everything a run is asked with, as texts.
#ifndef ICD_FORMATS_CONVERSIONREQUEST_H
#define ICD_FORMATS_CONVERSIONREQUEST_H

#include <cstdint>
#include <string>

// Everything a run is asked with. Texts as the window and the command line
// take them: numbers in decimal text, "0" for an optional column not wanted,
// an empty name for a column that takes its NAACCR item name.
struct ConversionRequest {
  std::string input, output, report;
  // Fixed-width records: lengths and 1-based columns.
  std::string inLength, outLength;
  std::string siteCol, histCol, behCol;
  std::string icd3HistCol, icd3BehCol;
  std::string flagsCol = "0", conversionCol = "0";
  // NAACCR XML: a registry's own item that receives the four conversion flags.
  std::string flagsItem;
  // The review file, empty when none; fixed-width records name each record
  // by up to two ID fields of the record.
  std::string review;
  std::string idCol = "0", idLength = "0", id2Col = "0", id2Length = "0";
  // A review list nobody asked for by name (the window's own): when it cannot
  // be written, the run goes on without it.
  bool reviewOptional = false;
  // The most records the review list holds; the rest are counted only
  // (negative: no limit).
  std::int64_t reviewRowLimit = -1;
  // Delimited text: the separator's name and the columns' header names.
  std::string separator;
  std::string siteField, histField, behField, icd3HistField, icd3BehField, flagsField, conversionField;
  std::string idField, id2Field;
  bool onlyIfBlank = false;
  bool noConversionFlag = false;  // NAACCR XML, delimited text: leave the converted mark alone
};

#endif  // ICD_FORMATS_CONVERSIONREQUEST_H
