// ByteSource: the bytes of an input file, unpacked when the file is gzip data.
//
// A gzip file is known by its content (its first two bytes), whatever its
// name; several gzip members one after another read as one stream. Reading
// goes in large blocks into buffers allocated at Open: memory does not grow
// with the file. A read error (also one after some bytes: it is never taken
// for the end of the file), or gzip data that is damaged or ends early (a
// truncated download), ends the bytes with Failed() and Error() set (the
// system's reason for a read error), so a caller never takes a damaged file
// for a complete one.
//
// A pipe, a FIFO or a terminal may make a read wait (a FIFO opens at once and
// its first read waits for a writer). The stop check (SetStopCheck) ends such
// a wait: it is asked at least every 100 ms while a read waits and at once
// when a signal interrupts it; when it says stop, the bytes end with
// Interrupted() set (and Failed(), so that no caller takes them for whole).
// Without a check of its own, a source stops on the stop signals that
// InstallStopSignals records (Console.h). A plain file is read without any of
// this.
#ifndef ICD_FORMATS_COMMON_BYTESOURCE_H
#define ICD_FORMATS_COMMON_BYTESOURCE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/text/Console.h"
#include "platform/text/FileIdentity.h"
#include "platform/text/IoBlockSize.h"

class ByteSource {
 public:
  static constexpr std::size_t kBlockSize = IoBlockSize(1 << 18);

  ByteSource();
  ~ByteSource();
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // False (with Error set) when the file cannot be opened or is a folder.
  bool Open(const char* path);
  void Close();
  // Set before Open; an empty check never stops.
  void SetStopCheck(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }

  // Copies up to capacity bytes (unpacked) to destination; 0 at the end of
  // the data or after a failure.
  std::size_t Read(char* destination, std::size_t capacity);

  // Known once the first Read has returned.
  bool Compressed() const { return compressed_; }
  bool Failed() const { return !error_.empty(); }
  // True when the bytes ended because a stop was asked for during a read.
  bool Interrupted() const { return interrupted_; }
  const std::string& Error() const { return error_; }
  FileIdentity Identity() const { return IdentityOfDescriptor(fd_); }
  // Bytes taken from the file so far (packed bytes for gzip data).
  std::uint64_t BytesRead() const { return taken_; }
  // Size of the file in bytes when it is a plain file, else 0.
  std::uint64_t Size() const { return size_; }

 private:
  struct Inflater;

  // Reads the first bytes and tells from them whether the data is gzip.
  bool Start();
  // One read of the file into destination; 0 at its end or after a failure.
  std::size_t ReadSome(char* destination, std::size_t capacity);
  std::size_t ReadFromFile(char* destination, std::size_t capacity);
  std::size_t ReadUnpacked(char* destination, std::size_t capacity);
  void Fail(const std::string& why);

  int fd_ = -1;
  bool started_ = false;
  bool compressed_ = false;
  bool fileEnded_ = false;
  bool interrupted_ = false;
  std::function<bool()> stopRequested_ = StopSignalReceived;
  std::uint64_t taken_ = 0;
  std::uint64_t size_ = 0;
  std::string error_;
  std::unique_ptr<char[]> packed_;  // gzip bytes read ahead of unpacking
  std::size_t packedStart_ = 0, packedEnd_ = 0;
  std::unique_ptr<Inflater> inflater_;
};

#endif  // ICD_FORMATS_COMMON_BYTESOURCE_H
