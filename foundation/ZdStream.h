// Byte-stream interfaces with typed and line-oriented readers and writers.
//
// Guarantees:
// - Typed values travel as raw little-endian bytes through the stream's own
//   Read (every byte required) and Write.
// - ReadLine accepts lines ending in LF or CR LF; the line end is counted
//   but not stored; a CR not followed by LF raises "Return character not
//   followed by newline; unknown end of line type".  The buffer form never
//   stores more than size - 1 bytes plus the terminator; longer lines come
//   back in pieces.  The ZdString form returns the whole line.
// - WriteLine writes the text, then CR LF.
#pragma once

#include <cstdint>

#include "ZdString.h"

class ZdInputStreamInterface {
 public:
  virtual ~ZdInputStreamInterface() = default;
  virtual void GetStreamName(ZdString& name) const = 0;
  // Reads up to `count` bytes; with `must_read_all` a short read raises.
  virtual int32_t Read(void* buffer, int32_t count, bool must_read_all) = 0;

  bool ReadBool();
  short ReadShort();
  int32_t ReadInt();
  int32_t ReadLong();
  double ReadDouble();
  // Replaces the owned block at *text by the text read; returns it.
  char* ReadCString(char** text);
  // Returns the version; raises "Invalid header found" for another kind.
  short ReadZdHeader(uint8_t kind);
  // Returns the number of bytes consumed (line end included).
  int32_t ReadLine(char* buffer, uint32_t size);
  // Returns the number of bytes consumed; 0 (and an empty line) at the end.
  int32_t ReadLine(ZdString& line);

 protected:
  // Reads bytes into `buffer` until `limit` bytes are stored, the stream
  // ends, or an LF or CR byte has been stored; returns the number stored.
  // Streams with a buffer of their own override it to scan that buffer.
  virtual uint32_t ReadLineBytes(char* buffer, uint32_t limit);
};

class ZdOutputStreamInterface {
 public:
  virtual ~ZdOutputStreamInterface() = default;
  virtual void GetStreamName(ZdString& name) const = 0;
  virtual void Write(const void* buffer, int32_t count) = 0;

  void WriteBool(bool value);
  void WriteShort(short value);
  void WriteUnsignedShort(unsigned short value);
  void WriteInt(int32_t value);
  void WriteLong(int32_t value);
  void WriteUnsignedLong(uint32_t value);
  void WriteDouble(double value);
  void WriteCString(const char* text);
  void WriteZdHeader(uint8_t kind, short version);
  void WriteLine(const char* text);
};

class ZdStreamInterface : public virtual ZdInputStreamInterface, public virtual ZdOutputStreamInterface {
 public:
  void GetStreamName(ZdString& name) const override = 0;
};
