// ReaderInput: a format's reader of its input, seen by the run skeleton as a
// RunInput: it takes a stop check and tells its bytes read, its identity, a
// read failure and a stop.
#ifndef ICD_BATCH_READERINPUT_H
#define ICD_BATCH_READERINPUT_H

#include <utility>

#include "batch/FormatRun.h"

template <class Reader>
class ReaderInput final : public RunInput {
 public:
  explicit ReaderInput(Reader& reader) : reader_(reader) {}

  void SetStopCheck(std::function<bool()> stopRequested) override { reader_.SetStopCheck(std::move(stopRequested)); }
  bool Open(const char* path) override { return reader_.Open(path); }
  void Close() override { reader_.Close(); }
  FileIdentity Identity() const override { return reader_.Identity(); }
  std::uint64_t BytesRead() const override { return reader_.BytesRead(); }
  std::uint64_t Size() const override { return reader_.Size(); }
  bool Failed() const override {
    if constexpr (requires { reader_.Failed(); })
      return reader_.Failed();
    else
      return false;  // a reader that raises its read failures itself
  }
  const std::string& Error() const override { return reader_.Error(); }
  bool Interrupted() const override { return reader_.Interrupted(); }

 private:
  Reader& reader_;
};

#endif  // ICD_BATCH_READERINPUT_H
