/*
 * Fits the NAACCR XML rewriter into the shared run skeleton. ConvertNaaccrXml packs its arguments
 * into a RunSetup and gives RunConversion a format object to call back. Blocks go from source_
 * into the rewriter's own window; each completed Tumor goes to converter_, and the result leaves
 * through output_. BeginOutput must precede ConvertSome and EndInput, which both use the rewriter
 * it creates.
 */
#include "formats/naaccr-xml/NaaccrXmlRun.h"

#include <optional>
#include <string>

#include "engine/ICDException.h"
#include "batch/ReaderInput.h"
#include "formats/common/ByteSink.h"
#include "formats/common/ByteSource.h"
#include "formats/common/StagedOutput.h"
#include "formats/naaccr-xml/NaaccrItems.h"
#include "formats/naaccr-xml/NaaccrXmlRewriter.h"
#include "platform/text/IoBlockSize.h"

namespace {

constexpr char kModule[] = "NaaccrXml";
constexpr char kFunction[] = "ConvertNaaccrXml()";
constexpr std::size_t kChunk = IoBlockSize(1 << 18);

void RefuseOptions(const NaaccrXmlOptions& options) {
  if (!options.flagsItem.empty() && !naaccr::IsUsableFlagsItem(options.flagsItem))
    ThrowICDException("The flags item \"%s\" cannot be used: it must be a naaccrId of letters and digits that "
                      "is not an item this program already reads or writes.",
                      kModule, options.flagsItem.c_str());
}

// NAACCR XML for the run skeleton: the document streams through the rewriter
// a block at a time, and each Tumor it completes goes through the run core.
class NaaccrXmlFormatRun final : public FormatRun {
 public:
  explicit NaaccrXmlFormatRun(const NaaccrXmlOptions& options) : options_(options), converter_(options) {}

  const char* Function() const override { return kFunction; }
  const char* Module() const override { return kModule; }
  bool WritesInPlace() const override { return false; }
  RunInput& Input() override { return input_; }

  void CheckOptions() override { RefuseOptions(options_); }

  void BeginOutput(const OutputTarget& target) override {
    OpenStagedOutput(output_, target, kModule);
    // The converter supplies both the watch lists and the handler, so the items arrive in the
    // order it expects.
    rewriter_.emplace(output_, converter_.TumorItems(), converter_.PatientItems(), converter_);
  }

  // One block of the document: the Tumors it completes.
  bool ConvertSome(RecordRun& core, std::int64_t) override {
    // Set before Parse, which may call the converter, and through it the core, at any Tumor's end
    // tag.
    converter_.SetCore(core);
    // The same kChunk sizes the room and limits the read, so a block cannot overrun the window. A
    // block that completes no Tumor still returns true.
    const std::size_t count = source_.Read(rewriter_->Space(kChunk), kChunk);
    if (count == 0) return false;
    rewriter_->Parse(count);
    return true;
  }

  // Tumors can still be converted here: a document too short for the encoding check is parsed only
  // at the end.
  void EndInput() override { rewriter_->Finish(); }

  bool FinishOutput(RunCounts& counts, std::string& why) override {
    return FinishStagedOutput(output_, counts, why);
  }

 private:
  // The order of these members matters: input_ refers to source_, and the rewriter to output_ and
  // converter_, so each is built after what it uses and destroyed before it.
  NaaccrXmlOptions options_;
  TumorConverter converter_;
  ByteSource source_;
  ReaderInput<ByteSource> input_{source_};
  ByteSink output_;
  std::optional<NaaccrXmlRewriter> rewriter_;
};

}  // namespace

void CheckNaaccrXmlOptions(const NaaccrXmlOptions& options) {
  try {
    RefuseOptions(options);
  } catch (ICDException& error) {
    // Called on its own, this check runs outside the skeleton, so it adds the call-path entry
    // itself.
    error.AddCallPath(kFunction, kModule, nullptr);
    throw;
  }
}

RunResult ConvertNaaccrXml(const char* inputFile, const char* outputFile, const char* reportFile,
                           const NaaccrXmlOptions& options, const ReviewTarget& review, RunObserver* observer,
                           const RunPurpose& purpose) {
  NaaccrXmlFormatRun format(options);
  RunSetup setup;
  setup.input = inputFile;
  setup.output = outputFile;
  setup.report = reportFile;
  setup.review = review;
  // Of the options only this one goes to the skeleton; the converter applies the others.
  setup.onlyIfBlank = options.onlyIfBlank;
  setup.observer = observer;
  setup.purpose = purpose;
  return RunConversion(format, setup);
}
