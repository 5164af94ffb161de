// A run of Wrapper on files in a temporary folder, with the thirteen texts
// given as named fields (defaults: 20-character records, site at 1,
// histology at 5, behavior at 9, ICD-O-3 histology at 10 and behavior at 14,
// flags at 15, conversion mark at 19).
#ifndef ICD_TESTS_BATCH_RUNHARNESS_H
#define ICD_TESTS_BATCH_RUNHARNESS_H

#include <string>

#include "../../support/TempFolder.h"
#include "engine/ICDException.h"
#include "formats/fixed-width/Wrapper.h"

struct RunFields {
  std::string input, output, report;
  std::string inLength = "20", outLength = "20";
  std::string site = "1", histology = "5", behavior = "9";
  std::string icd3Histology = "10", icd3Behavior = "14";
  bool onlyIfBlank = false;
  std::string conversion = "19", flags = "15";
};

class RunHarness {
 public:
  RunHarness() {
    fields.input = folder / "in.txt";
    fields.output = folder / "out.txt";
    fields.report = folder / "report.txt";
  }

  int Run(RunObserver* observer = nullptr) {
    const RunFields& f = fields;
    return Wrapper(f.input.c_str(), f.output.c_str(), f.report.c_str(), f.inLength.c_str(), f.outLength.c_str(),
                   f.site.c_str(), f.histology.c_str(), f.behavior.c_str(), f.icd3Histology.c_str(),
                   f.icd3Behavior.c_str(), f.onlyIfBlank, f.conversion.c_str(), f.flags.c_str(), observer);
  }

  // Runs and returns the error it raised; an empty message when none.
  ICDException RunExpectingError(RunObserver* observer = nullptr) {
    try {
      Run(observer);
    } catch (ICDException& error) {
      return error;
    }
    return {};
  }

  std::string Output() const { return GetFile(fields.output); }
  std::string Report() const { return GetFile(fields.report); }

  TempFolder folder;
  RunFields fields;
};

#endif  // ICD_TESTS_BATCH_RUNHARNESS_H
