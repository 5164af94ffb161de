// ReaderInput: a format's reader of its input, seen by the run skeleton as a
// RunInput. The reader supplies Open, Close, Identity, Size, Error and its
// bytes read (BytesRead or BytesTaken); a reader that reports read failures
// (Failed), stops (Interrupted) or takes a stop check (SetStopCheck) has
// them passed on, others answer no.
#ifndef ICD_BATCH_READERINPUT_H
#define ICD_BATCH_READERINPUT_H

#include <utility>

#include "batch/FormatRun.h"

template <class Reader>
class ReaderInput final : public RunInput {
 public:
  explicit ReaderInput(Reader& reader) : reader_(reader) {}

  void SetStopCheck(std::function<bool()> stopRequested) override {
    if constexpr (requires { reader_.SetStopCheck(stopRequested); }) reader_.SetStopCheck(std::move(stopRequested));
  }
  bool Open(const char* path) override { return reader_.Open(path); }
  void Close() override { reader_.Close(); }
  FileIdentity Identity() const override { return reader_.Identity(); }
  std::uint64_t BytesRead() const override {
    if constexpr (requires { reader_.BytesRead(); })
      return reader_.BytesRead();
    else
      return reader_.BytesTaken();
  }
  std::uint64_t Size() const override { return reader_.Size(); }
  bool Failed() const override {
    if constexpr (requires { reader_.Failed(); })
      return reader_.Failed();
    else
      return false;
  }
  const std::string& Error() const override { return reader_.Error(); }
  bool Interrupted() const override {
    if constexpr (requires { reader_.Interrupted(); })
      return reader_.Interrupted();
    else
      return false;
  }

 private:
  Reader& reader_;
};

#endif  // ICD_BATCH_READERINPUT_H
