#include "platform/text/Console.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

#include "platform/text/FileIdentity.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RecordStopSignal(int signal) {
  if (stopSignal == signal) {  // asked twice: no more waiting
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  stopSignal = signal;
}

}  // namespace

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void ReportBrokenPipesAsWriteErrors() { std::signal(SIGPIPE, SIG_IGN); }

bool StandardStreamIs(StandardStream stream, const char* path) {
  return IdentityOfDescriptor(static_cast<int>(stream)).SameFileAs(IdentityOfPath(path));
}

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = RecordStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns with EINTR
  for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int StopSignal() { return stopSignal; }
