/*
 * Answers questions about the standard streams and keeps the last stop signal in one variable,
 * which the handler writes and the program polls.
 */
#include "platform/text/Console.h"

#include <csignal>

#include "OsConsole.h"
#include "platform/text/FileIdentity.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RecordStopSignal(int signal) {
  // Only a repeat of the recorded signal ends the process: 2, then 15, then 2 again merely records
  // each.
  if (stopSignal == signal) {  // asked twice: no more waiting
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  stopSignal = signal;
}

}  // namespace

bool StandardErrorIsTerminal() { return os::IsTerminal(2); }

void ReportBrokenPipesAsWriteErrors() { os::PrepareConsoleOutput(); }

bool StandardStreamIs(StandardStream stream, const char* path) {
  return IdentityOfDescriptor(static_cast<int>(stream)).SameFileAs(IdentityOfPath(path));
}

void InstallStopSignals() { os::OnStopSignals(RecordStopSignal); }

int StopSignal() { return stopSignal; }

bool StopSignalReceived() { return stopSignal != 0; }
