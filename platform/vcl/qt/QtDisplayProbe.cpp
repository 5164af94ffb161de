// TApplication::CanShowWindows for the Qt backend on Linux: finds out, before
// Qt starts, whether the platform Qt will use can reach a display. Qt itself
// ends the program (abort) when it cannot, so the question is asked here with
// the same inputs: QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Application.h"

namespace vcl {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Closes a socket descriptor when it goes out of scope.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Connects to a local socket by path; `abstract` puts it in Linux's abstract
// namespace (a leading NUL), where X servers also listen.
bool ConnectsToLocalSocket(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.fd() < 0) return false;
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
  return ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

// A display on another host that does not answer must not hold the start up
// for the minutes a TCP connect may wait.
constexpr int kTcpTimeoutMs = 3000;

bool ConnectsWithin(int fd, const sockaddr* address, socklen_t length, int timeoutMs) {
  if (::connect(fd, address, length) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd waiting{fd, POLLOUT, 0};
  if (::poll(&waiting, 1, timeoutMs) != 1) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool ConnectsToTcp(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool connected = false;
  for (addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
    Socket socket(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
    connected = socket.fd() >= 0 && ConnectsWithin(socket.fd(), a->ai_addr, a->ai_addrlen, kTcpTimeoutMs);
  }
  ::freeaddrinfo(found);
  return connected;
}

// DISPLAY is [host]:number[.screen]; no host (or "unix") means the local
// socket of that number, any other host its TCP port 6000 + number.
bool XServerAnswers(const std::string& display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  const int number = std::atoi(display.c_str() + colon + 1);
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    return ConnectsToLocalSocket(path, true) || ConnectsToLocalSocket(path, false);
  }
  if (host.front() == '/') return ConnectsToLocalSocket(host, false);  // a launchd-style socket path
  return ConnectsToTcp(host, 6000 + number);
}

bool WaylandAnswers(const std::string& display) {
  if (display.front() == '/') return ConnectsToLocalSocket(display, false);
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  return !runtime.empty() && ConnectsToLocalSocket(runtime + "/" + display, false);
}

// Platforms that draw without a display server.
bool NeedsNoDisplay(std::string_view platform) {
  for (std::string_view name : {"offscreen", "minimal", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"})
    if (platform == name) return true;
  return false;
}

// The platforms named in QT_QPA_PLATFORM ("a;b", each possibly with ":options").
std::vector<std::string> RequestedPlatforms() {
  std::vector<std::string> names;
  std::string_view list = std::getenv("QT_QPA_PLATFORM") != nullptr ? std::getenv("QT_QPA_PLATFORM") : "";
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    std::string_view entry = list.substr(0, end);
    names.emplace_back(entry.substr(0, entry.find(':')));
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return names;
}

}  // namespace

bool TApplication::CanShowWindows(std::string& reason) {
  const std::vector<std::string> platforms = RequestedPlatforms();
  for (const std::string& platform : platforms)
    if (NeedsNoDisplay(platform)) return true;
  auto wanted = [&](std::string_view name) {
    if (platforms.empty()) return true;
    for (const std::string& platform : platforms)
      if (platform.rfind(name, 0) == 0) return true;  // "wayland-egl" is Wayland too
    return false;
  };
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  const std::string x = Environment("DISPLAY");
  std::string tried;
  if (wanted("wayland") && !wayland.empty()) {
    if (WaylandAnswers(wayland)) return true;
    tried = "WAYLAND_DISPLAY=" + wayland;
  }
  if (wanted("xcb") && !x.empty()) {
    if (XServerAnswers(x)) return true;
    tried += (tried.empty() ? "DISPLAY=" : " or DISPLAY=") + x;
  }
  if (!tried.empty())
    reason = "no display found (cannot connect to " + tried + ")";
  else if (wayland.empty() && x.empty())
    reason = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
  else
    reason = "no display found for QT_QPA_PLATFORM=" + Environment("QT_QPA_PLATFORM");
  return false;
}

}  // namespace vcl
