// RecordConverter: one record's codes through the run core, read as a run of
// delimited text reads its values.
#include <cstring>
#include <string>

#include "batch/RecordRun.h"
#include "formats/csv/CodeForms.h"
#include "library/IcdConvert.h"

namespace icd {

// One run core for each rule of recoding, each with its memory of answers.
struct RecordConverter::State {
  RecordRun everyRecord{false};
  RecordRun onlyIfBlank{true};
  std::string scratch;
};

RecordConverter::RecordConverter() : state_(std::make_unique<State>()) {}
RecordConverter::~RecordConverter() = default;

CodesAnswer RecordConverter::Convert(std::string_view site, std::string_view histology, std::string_view behavior,
                                     std::string_view icdO3Histology, bool onlyIfBlank) {
  CodesAnswer answer;
  if (HoldsNoIcdO2(histology, behavior)) {
    answer.handling = Handling::kNoIcdO2;
    return answer;
  }
  RecordCodes codes;
  ReadCodes(site, histology, behavior, codes);
  ReadCurrentHistology(icdO3Histology, codes, state_->scratch);
  RecordRun& core = onlyIfBlank ? state_->onlyIfBlank : state_->everyRecord;
  if (!core.Convert(codes)) {
    answer.handling = Handling::kKeptIcdO3;
    return answer;
  }
  std::memcpy(answer.histology, codes.newHistology, sizeof answer.histology);
  std::memcpy(answer.behavior, codes.newBehavior, sizeof answer.behavior);
  std::memcpy(answer.flags, codes.flags, sizeof answer.flags);
  return answer;
}

bool MarkedConverted(const CodesAnswer& answer) {
  return answer.handling == Handling::kRecoded && std::memcmp(answer.histology, "9999", 4) != 0;
}

}  // namespace icd
