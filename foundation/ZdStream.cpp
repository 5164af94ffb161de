/*
 * Builds typed and line-based input and output on the two virtual calls Read and Write. A typed
 * read fills a value in one required Read and the matching writer sends the object's bytes, so
 * both sides must agree on the width and order of the fields. Lines pass from ReadLineBytes, which
 * a stream may override, to the buffer form of ReadLine, which strips the line end, and then to
 * the ZdString form, which joins pieces.
 */
#include "ZdStream.h"

#include <cstring>
#include <string>

#include "ZdException.h"

namespace {

constexpr const char* kInput = "ZdInputStreamInterface";
constexpr const char* kOutput = "ZdOutputStreamInterface";

// Value must be a trivially copyable type; its size alone decides how many bytes are consumed.
template <class Value>
Value ReadValue(ZdInputStreamInterface& stream) {
  Value value{};
  stream.Read(&value, sizeof value, true);
  return value;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// ---- typed reads -------------------------------------------------------------------------

bool ZdInputStreamInterface::ReadBool() {
  return ZdCallPath("ReadBool()", kInput, [&] { return ReadValue<uint8_t>(*this) != 0; });
}

short ZdInputStreamInterface::ReadShort() {
  return ZdCallPath("ReadShort()", kInput, [&] { return ReadValue<short>(*this); });
}

int32_t ZdInputStreamInterface::ReadInt() {
  return ZdCallPath("ReadInt()", kInput, [&] { return ReadValue<int32_t>(*this); });
}

int32_t ZdInputStreamInterface::ReadLong() {
  return ZdCallPath("ReadLong()", kInput, [&] { return ReadValue<int32_t>(*this); });
}

double ZdInputStreamInterface::ReadDouble() {
  return ZdCallPath("ReadDouble()", kInput, [&] { return ReadValue<double>(*this); });
}

char* ZdInputStreamInterface::ReadCString(char** text) {
  return ZdCallPath("ReadCString()", kInput, [&] {
    int32_t count = ReadValue<int32_t>(*this);
    // A count of INT32_MAX would overflow in count + 1 below, and a negative one cannot be a size.
    if (count < 0 || count == INT32_MAX) ThrowZdException("Invalid string length %d", kInput, count);
    char* block = ZdAllocate(count + 1);
    try {
      Read(block, count, true);
    } catch (...) {
      delete[] block;
      throw;
    }
    // WriteCString counts its own terminator, so "abc" arrives as count 4 in a block of 5; this
    // extra NUL also ends a text that came without one. A count of 0 gives the empty text.
    block[count] = '\0';
    // The old block goes only after the whole text has been read, so a failed read leaves *text as
    // it was.
    delete[] *text;
    *text = block;
    return block;
  });
}

short ZdInputStreamInterface::ReadZdHeader(uint8_t kind) {
  return ZdCallPath("ReadZdHeader()", kInput, [&] {
    int32_t found = ReadValue<int32_t>(*this);
    // Only the low byte is compared; the upper three bytes of the stored int are ignored.
    if (static_cast<uint8_t>(found & 0xFF) != kind) ThrowZdException("Invalid header found", kInput);
    return ReadValue<short>(*this);
  });
}

// ---- lines -------------------------------------------------------------------------------

uint32_t ZdInputStreamInterface::ReadLineBytes(char* buffer, uint32_t limit) {
  uint32_t stored = 0;
  while (stored < limit && Read(buffer + stored, 1, false) == 1) {
    // The line-end byte is stored before the loop stops, which lets the caller tell a finished
    // line from a full buffer.
    if (IsLineEnd(buffer[stored++])) break;
  }
  return stored;
}

int32_t ZdInputStreamInterface::ReadLine(char* buffer, uint32_t size) {
  return ZdCallPath("ReadLine()", kInput, [&]() -> int32_t {
    if (size == 0) return 0;
    uint32_t stored = ReadLineBytes(buffer, size - 1);
    int32_t consumed = static_cast<int32_t>(stored);
    if (stored > 0 && IsLineEnd(buffer[stored - 1])) {
      --stored;
      if (buffer[stored] == '\r') {
        // The LF is read over the CR, so it needs no room even when the CR took the last free
        // byte. For "ab" CR LF, stored drops from 3 to 2, consumed rises to 4, and the NUL then
        // replaces the LF.
        if (Read(buffer + stored, 1, false) != 1 || buffer[stored] != '\n')
          ThrowZdException("Return character not followed by newline; unknown end of line type", kInput);
        ++consumed;
      }
    }
    buffer[stored] = '\0';
    return consumed;
  });
}

// A line of one piece goes straight into the string. A longer line collects
// its pieces in a buffer that grows geometrically and reaches the string in
// one copy, so reading a line costs time linear in its length.
int32_t ZdInputStreamInterface::ReadLine(ZdString& line) {
  return ZdCallPath("ReadLine()", "ZDInputStreamInterface", [&] {
    constexpr uint32_t kPiece = 1024;
    char piece[kPiece];
    int64_t total = 0;
    std::string long_line;
    for (bool first = true;; first = false) {
      piece[kPiece - 2] = 'x';  // any byte but the terminator
      int32_t consumed = ReadLine(piece, kPiece);
      total += consumed;
      // The sum is 64-bit and checked after each piece, so the casts to int32_t below cannot
      // overflow.
      if (total > INT32_MAX - int64_t{kPiece})
        ThrowZdException("Line longer than %d bytes", kInput, static_cast<int>(INT32_MAX - kPiece));
      bool line_goes_on = consumed == static_cast<int32_t>(kPiece - 1) && piece[kPiece - 2] != '\0';
      if (first && !line_goes_on) {
        line = piece;
        return static_cast<int32_t>(total);
      }
      long_line.append(piece);  // up to the first NUL, as an append of the piece
      if (!line_goes_on) {
        line = long_line.c_str();
        return static_cast<int32_t>(total);
      }
    }
  });
}

// ---- typed writes ------------------------------------------------------------------------

namespace {

template <class Value>
void WriteValue(ZdOutputStreamInterface& stream, Value value) {
  stream.Write(&value, sizeof value);
}

}  // namespace

void ZdOutputStreamInterface::WriteBool(bool value) {
  // The conditional yields an int, so the explicit uint8_t is what makes this one byte instead of
  // four.
  ZdCallPath("WriteBool()", kOutput, [&] { WriteValue<uint8_t>(*this, value ? 1 : 0); });
}

void ZdOutputStreamInterface::WriteShort(short value) {
  ZdCallPath("WriteShort()", kOutput, [&] { WriteValue(*this, value); });
}

void ZdOutputStreamInterface::WriteUnsignedShort(unsigned short value) {
  ZdCallPath("WriteUnsignedShort()", kOutput, [&] { WriteValue(*this, value); });
}

void ZdOutputStreamInterface::WriteInt(int32_t value) {
  ZdCallPath("WriteInt()", kOutput, [&] { WriteValue(*this, value); });
}

void ZdOutputStreamInterface::WriteLong(int32_t value) {
  ZdCallPath("WriteLong()", kOutput, [&] { WriteValue(*this, value); });
}

void ZdOutputStreamInterface::WriteUnsignedLong(uint32_t value) {
  ZdCallPath("WriteUnsignedLong()", kOutput, [&] { WriteValue(*this, value); });
}

void ZdOutputStreamInterface::WriteDouble(double value) {
  ZdCallPath("WriteDouble()", kOutput, [&] { WriteValue(*this, value); });
}

void ZdOutputStreamInterface::WriteCString(const char* text) {
  ZdCallPath("WriteCString()", kOutput, [&] {
    // The count includes the NUL: null writes just a 0, the empty text writes 1 and one NUL byte.
    size_t length = text == nullptr ? 0 : std::strlen(text) + 1;
    if (length > INT32_MAX) ThrowZdException("String too long to write", kOutput);
    WriteValue(*this, static_cast<int32_t>(length));
    if (length > 0) Write(text, static_cast<int32_t>(length));
  });
}

void ZdOutputStreamInterface::WriteZdHeader(uint8_t kind, short version) {
  ZdCallPath("WriteZdHeader()", kOutput, [&] {
    // Widened to four bytes, the kind sits in the low byte that ReadZdHeader compares.
    WriteValue(*this, static_cast<int32_t>(kind));
    WriteValue(*this, version);
  });
}

void ZdOutputStreamInterface::WriteLine(const char* text) {
  ZdCallPath("WriteLine()", kOutput, [&] {
    size_t length = text == nullptr ? 0 : std::strlen(text);
    if (length > INT32_MAX) ThrowZdException("String too long to write", kOutput);
    if (length > 0) Write(text, static_cast<int32_t>(length));
    Write("\r\n", 2);
  });
}
