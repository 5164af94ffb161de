// A dialog host for tests: records every message box and file dialog and
// answers the dialogs and questions from queues (no answer left means Cancel,
// or No). It is installed for its lifetime.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "vcl/DialogHost.h"

struct ShownMessage {
  vcl::TWindowHandle owner;
  std::string text;
  std::string caption;
  int flags;
};

struct RunDialog {
  vcl::TWindowHandle owner;
  vcl::TFileDialogSetup setup;
};

class FakeDialogHost : public vcl::TDialogHost {
 public:
  FakeDialogHost() { vcl::SetDialogHost(this); }
  ~FakeDialogHost() override { vcl::SetDialogHost(nullptr); }

  int MessageBox(vcl::TWindowHandle owner, const std::string& text, const std::string& caption,
                 int flags) override {
    messages.push_back({owner, text, caption, flags});
    if ((flags & vcl::MB_YESNO) != vcl::MB_YESNO) return vcl::IDOK;
    if (yesNoAnswers.empty()) return vcl::IDNO;
    const int answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
  }

  bool ExecuteFileDialog(vcl::TWindowHandle owner, const vcl::TFileDialogSetup& setup,
                         std::string& chosen) override {
    dialogs.push_back({owner, setup});
    if (answers.empty()) return false;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;
    chosen = *answer;
    return true;
  }

  // Texts and captions of the boxes shown, in order.
  std::vector<std::pair<std::string, std::string>> Boxes() const {
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const ShownMessage& m : messages) boxes.emplace_back(m.text, m.caption);
    return boxes;
  }

  std::vector<ShownMessage> messages;
  std::vector<RunDialog> dialogs;
  std::deque<std::optional<std::string>> answers;  // nullopt: the user cancels
  std::deque<int> yesNoAnswers;                     // IDYES or IDNO; none left: No
};
