#include "formats/naaccr-xml/NaaccrXmlRewriter.h"

#include "formats/naaccr-xml/DocumentWindow.h"
#include "formats/naaccr-xml/ExpatDriver.h"
#include "formats/naaccr-xml/NaaccrStructure.h"
#include "formats/naaccr-xml/TumorSplicer.h"
#include "formats/naaccr-xml/XmlEncodings.h"
#include "platform/InputLimits.h"

namespace {

constexpr std::size_t kEagerFlush = 1 << 16;  // text outside Tumors is passed on once this much waits

}  // namespace

// Reads the parser's events: bytes outside Tumors are passed on as they are
// parsed; a Tumor waits in the window until its end tag, when its handler has
// seen it and it is written with its changes.
class NaaccrXmlRewriter::Impl : public XmlEvents {
 public:
  Impl(ByteSink& output, const std::vector<std::string>& tumorItems, const std::vector<std::string>& patientItems,
       TumorHandler& handler)
      : tumorIds_(tumorItems),
        patientIds_(patientItems),
        window_(output),
        parser_(*this),
        structure_(parser_, window_, tumorIds_, patientIds_),
        handler_(handler) {}

  char* Space(std::size_t count) { return window_.Space(count); }

  void Parse(std::size_t count, bool last) {
    const char* data = window_.Space(0);
    window_.Added(count);
    if (!checkedStart_) {
      // The encoding is told from the document's first bytes, however few of
      // them each piece brings: they wait in the window until there are enough.
      if (window_.End() < xml_encodings::kWideStartBytes && !last) return;
      checkedStart_ = true;
      xml_encodings::RefuseWideStart(window_.All(), ExpatDriver::kModule);
      data = window_.All().data();
      count = window_.All().size();
    }
    parser_.Parse(data, count, window_.End(), last);
    if (structure_.InTumor()) RefuseLongTumor(window_.End() - structure_.Layout().start);
    if (last) {
      window_.PassOnTo(window_.End());
    } else {
      window_.Forget();
    }
  }

  std::int64_t Tumors() const { return tumors_; }

 private:
  // A Tumor is refused when it ends too long, or as soon as its part read so
  // far is: the verdict does not depend on how the document is cut into pieces.
  void RefuseLongTumor(std::uint64_t length) const {
    if (length <= limits::kLongestTumor) return;
    const TumorRecord& record = structure_.Record();
    parser_.RefuseAt(record.line, record.column, "holds a Tumor longer than %zu MB, the longest this program reads",
                     limits::kLongestTumor >> 20);
  }

  void PassOnOutsideTumors(std::uint64_t offset) {
    if (!structure_.InTumor()) window_.PassOnTo(offset);
  }

  void OnStart(const char* name, const char** attributes) override {
    const std::uint64_t start = parser_.Offset();
    const std::uint64_t tagEnd = start + parser_.Count();
    if (structure_.Start(name, attributes, start, tagEnd) == NaaccrStructure::Event::kTumorStart) {
      window_.PassOnTo(start);  // the Tumor waits for its end
      return;
    }
    PassOnOutsideTumors(tagEnd);
  }

  void OnEnd() override {
    const std::uint64_t at = parser_.Offset();
    const std::uint64_t count = parser_.Count();
    if (structure_.End(at, count) == NaaccrStructure::Event::kTumorEnd) {
      RefuseLongTumor(structure_.Layout().end - structure_.Layout().start);
      handler_.OnTumor(structure_.Record());
      WriteTumor(window_, structure_.Record(), structure_.Layout(), tumorIds_);
      ++tumors_;
    }
    PassOnOutsideTumors(at + count);
  }

  void OnText(const char* text, int length) override {
    structure_.Text(text, static_cast<std::size_t>(length));
    if (!structure_.InTumor() && parser_.Offset() > window_.PassedOn() + kEagerFlush)
      window_.PassOnTo(parser_.Offset() + parser_.Count());
  }

  void OnOther() override { PassOnOutsideTumors(parser_.Offset() + parser_.Count()); }

  std::string Whereabouts() const override { return structure_.Whereabouts(); }

  const std::vector<std::string> tumorIds_, patientIds_;
  DocumentWindow window_;
  ExpatDriver parser_;
  NaaccrStructure structure_;
  TumorHandler& handler_;
  bool checkedStart_ = false;
  std::int64_t tumors_ = 0;
};

NaaccrXmlRewriter::NaaccrXmlRewriter(ByteSink& output, const std::vector<std::string>& tumorItems,
                                     const std::vector<std::string>& patientItems, TumorHandler& handler)
    : impl_(std::make_unique<Impl>(output, tumorItems, patientItems, handler)) {}

NaaccrXmlRewriter::~NaaccrXmlRewriter() = default;

char* NaaccrXmlRewriter::Space(std::size_t count) { return impl_->Space(count); }
void NaaccrXmlRewriter::Parse(std::size_t count) { impl_->Parse(count, false); }
void NaaccrXmlRewriter::Finish() { impl_->Parse(0, true); }
std::int64_t NaaccrXmlRewriter::Tumors() const { return impl_->Tumors(); }
