// Gzip and Gunzip: whole byte strings packed and unpacked as gzip data, for
// fixtures of the gzip input and checks of the gzip output; PutGzipFile: a
// large fixture made of repeated pieces, written packed without ever being
// held whole (a few megabytes of input in a file of a few kilobytes).
#ifndef ICD_TESTS_FORMATS_GZIPBYTES_H
#define ICD_TESTS_FORMATS_GZIPBYTES_H

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

inline std::string Gzip(const std::string& bytes) {
  std::string packed(compressBound(bytes.size()) + 64, '\0');
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  return packed;
}

inline std::string Gunzip(const std::string& packed) {
  std::string bytes;
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  char block[4096];
  int status;
  do {
    z.next_out = reinterpret_cast<Bytef*>(block);
    z.avail_out = sizeof block;
    status = inflate(&z, Z_NO_FLUSH);
    bytes.append(block, sizeof block - z.avail_out);
  } while (status == Z_OK);
  inflateEnd(&z);
  return status == Z_STREAM_END ? bytes : "(damaged gzip data)";
}

// A piece of a fixture: text, repeated times times.
struct Repeated {
  std::string text;
  std::size_t times = 1;
};

inline void PutGzipFile(const std::string& path, const std::vector<Repeated>& pieces) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  z_stream z{};
  deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  static char packed[1 << 16];
  auto pack = [&](const std::string& bytes, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(packed);
      z.avail_out = sizeof packed;
      deflate(&z, flush);
      file.write(packed, static_cast<std::streamsize>(sizeof packed - z.avail_out));
    } while (z.avail_out == 0);
  };
  for (const Repeated& piece : pieces) {
    const std::size_t perBlock = std::max<std::size_t>(1, (1 << 16) / std::max<std::size_t>(1, piece.text.size()));
    std::string block;
    for (std::size_t i = 0; i < perBlock; ++i) block += piece.text;
    for (std::size_t done = 0; done < piece.times; done += perBlock)
      pack(piece.times - done >= perBlock ? block : block.substr(0, (piece.times - done) * piece.text.size()),
           Z_NO_FLUSH);
  }
  pack("", Z_FINISH);
  deflateEnd(&z);
}

#endif  // ICD_TESTS_FORMATS_GZIPBYTES_H
