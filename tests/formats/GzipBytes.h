// Gzip and Gunzip: whole byte strings packed and unpacked as gzip data, for
// fixtures of the gzip input and checks of the gzip output.
#ifndef ICD_TESTS_FORMATS_GZIPBYTES_H
#define ICD_TESTS_FORMATS_GZIPBYTES_H

#include <zlib.h>

#include <string>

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

#endif  // ICD_TESTS_FORMATS_GZIPBYTES_H
