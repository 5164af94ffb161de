// The least a program must do to write a file of LF lines in Windows text
// mode: read it in 256 KB blocks, put a CR before each LF on the way
// through, write 256 KB blocks. `make bench` times the fixed-width run
// against it beside dd: dd hands the bytes it read straight back to the
// system, while any program that writes CR LF from LF must move every byte
// once more through its own memory.
//
//   bench_text_mode_copy IN OUT
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kBlock = 1 << 18;

bool WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t wrote = ::write(fd, bytes, count);
    if (wrote <= 0) return false;
    bytes += wrote;
    count -= static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
    return 2;
  }
  const int in = ::open(argv[1], O_RDONLY);
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) {
    std::perror("open");
    return 1;
  }
  // Output room for less than a block kept back and a block in which every
  // byte is a line feed.
  const auto input = std::make_unique<char[]>(kBlock);
  const auto output = std::make_unique<char[]>(3 * kBlock);
  std::size_t used = 0;
  for (ssize_t got; (got = ::read(in, input.get(), kBlock)) > 0;) {
    const char* p = input.get();
    const char* const end = p + got;
    while (p < end) {
      const char* lineFeed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      const char* stop = lineFeed != nullptr ? lineFeed : end;
      std::memcpy(output.get() + used, p, static_cast<std::size_t>(stop - p));
      used += static_cast<std::size_t>(stop - p);
      if (lineFeed != nullptr) {
        output[used++] = '\r';
        output[used++] = '\n';
      }
      p = stop + (lineFeed != nullptr ? 1 : 0);
    }
    std::size_t written = 0;
    for (; used - written >= kBlock; written += kBlock)
      if (!WriteAll(out, output.get() + written, kBlock)) return 1;
    std::memmove(output.get(), output.get() + written, used - written);
    used -= written;
  }
  return WriteAll(out, output.get(), used) && ::close(out) == 0 ? 0 : 1;
}
