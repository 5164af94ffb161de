// A dialog host for tests: records every message box, file dialog and
// progress window and answers the dialogs and questions from queues (no answer
// left means Cancel, or No); a progress window reports Cancel once a test's
// condition holds. It is installed for its lifetime.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/DialogHost.h"

struct ShownMessage {
  vcl::TWindowHandle owner;
  std::string text;
  std::string caption;
  int flags;
  int progressWindowsOpen = 0;  // while the box was shown
};

// What a progress window was shown and told, and whether it is closed.
struct ShownProgress {
  vcl::TWindowHandle owner;
  std::string caption;
  std::vector<std::string> texts;  // the first text, then each SetText
  std::vector<int> positions;
  bool closed = false;
};

// Asked each time the program polls for Cancel; true means the user cancelled.
using CancelCondition = std::function<bool(const ShownProgress&)>;

class FakeProgressWindow : public vcl::TProgressWindow {
 public:
  FakeProgressWindow(ShownProgress& shown, const CancelCondition& cancelWhen) : shown_(shown), cancelWhen_(cancelWhen) {}
  ~FakeProgressWindow() override { shown_.closed = true; }
  void SetPosition(int percent) override { shown_.positions.push_back(percent); }
  void SetText(const std::string& text) override { shown_.texts.push_back(text); }
  bool CancelRequested() const override { return cancelWhen_ && cancelWhen_(shown_); }

 private:
  ShownProgress& shown_;
  CancelCondition cancelWhen_;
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
    int open = 0;
    for (const ShownProgress& p : progress) open += p.closed ? 0 : 1;
    messages.push_back({owner, text, caption, flags, open});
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

  std::unique_ptr<vcl::TProgressWindow> ShowProgress(vcl::TWindowHandle owner, const std::string& caption,
                                                     const std::string& text) override {
    progress.push_back({owner, caption, {text}, {}, false});
    return std::make_unique<FakeProgressWindow>(progress.back(), cancelProgressWhen);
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
  std::deque<ShownProgress> progress;              // a deque keeps each window's record in place
  CancelCondition cancelProgressWhen;              // none: the user never cancels
};
