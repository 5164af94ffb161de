// RunProgram: runs the program as a separate process, in a given folder, and
// gives back its exit code and what it printed. Standard input is empty.
// On Windows the program's text-mode output has CR LF line ends; they are
// given back as LF, as on POSIX.
#ifndef ICD_TESTS_FAULTS_PROGRAMRUN_H
#define ICD_TESTS_FAULTS_PROGRAMRUN_H

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "../support/TempFolder.h"

struct ProgramResult {
  int exitCode = -1;  // -1 when the process did not exit normally (a crash)
  std::string out, err;
};

#ifdef _WIN32

// One argument as the C run-time's parser of a command line reads it back.
inline std::wstring QuotedArgument(const std::string& argument) {
  std::wstring wide(argument.begin(), argument.end());  // the tests' arguments are ASCII
  if (!wide.empty() && wide.find_first_of(L" \t\"") == std::wstring::npos) return wide;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : wide) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

inline std::string WithoutCarriageReturns(std::string text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  return plain;
}

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& folder) {
  const std::string outName = folder + "/.stdout", errName = folder + "/.stderr";
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  auto open = [&](const std::string& name, DWORD access, DWORD disposition) {
    return ::CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE in = open("NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = open(outName, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = open(errName, GENERIC_WRITE, CREATE_ALWAYS);
  std::wstring line = QuotedArgument(program);
  for (const std::string& a : arguments) line += L" " + QuotedArgument(a);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring directory(folder.begin(), folder.end());
  ProgramResult result;
  if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, directory.c_str(), &startup,
                       &process)) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) result.exitCode = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  for (HANDLE handle : {in, out, err}) ::CloseHandle(handle);
  result.out = WithoutCarriageReturns(GetFile(outName));
  result.err = WithoutCarriageReturns(GetFile(errName));
  ::DeleteFileA(outName.c_str());
  ::DeleteFileA(errName.c_str());
  return result;
}

#else

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& folder) {
  const std::string outName = folder + "/.stdout", errName = folder + "/.stderr";
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(folder.c_str()) != 0)
      ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ProgramResult result;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = GetFile(outName);
  result.err = GetFile(errName);
  ::unlink(outName.c_str());
  ::unlink(errName.c_str());
  return result;
}

#endif

#endif  // ICD_TESTS_FAULTS_PROGRAMRUN_H
