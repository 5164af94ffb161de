// What a file dialog is asked to show: the settings a form puts on its
// TOpenDialog/TSaveDialog before running it. Options are a set that callers
// only ever add to.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

enum TOpenOption : std::uint8_t {
  ofOverwritePrompt,  // the save dialog asks before an existing file is replaced
  ofFileMustExist,    // the open dialog accepts only an existing file
  ofNoChangeDir,      // a confirmed dialog leaves the current folder as it was
};

class TOpenOptions {
 public:
  TOpenOptions& operator<<(TOpenOption option) {
    bits_ |= Bit(option);
    return *this;
  }
  bool Contains(TOpenOption option) const { return (bits_ & Bit(option)) != 0; }
  bool operator==(const TOpenOptions&) const = default;

 private:
  static unsigned Bit(TOpenOption option) { return 1u << option; }
  unsigned bits_ = 0;
};

enum class TFileDialogKind { Open, Save };

struct TFileDialogSetup {
  TFileDialogKind Kind = TFileDialogKind::Open;
  std::string Filter;      // VCL syntax: "Description|pattern|..."
  std::string Title;
  std::string FileName;    // shown in the name box when the dialog opens
  std::string DefaultExt;  // "*.cvt", ".cvt" or "cvt"
  TOpenOptions Options;
  std::string InitialDir;  // the folder the dialog starts in; empty: the dialog's own choice
};

}  // namespace vcl
