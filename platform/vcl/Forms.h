// A form: one top-level window with a fixed client area, a title bar with
// close and minimize but no maximize, centred on the screen when first shown.
// The form owns its components; they are destroyed before its widgets. A form
// owned by another form is a secondary window: it does not keep the program
// running once its owner has closed, and goes with its owner.
#pragma once

#include <string>

#include "Controls.h"

class QMainWindow;
class QMenuBar;

namespace vcl {

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* Owner);
  ~TForm() override;

  std::string GetCaption() const;
  void SetCaption(const std::string& caption);
  TProperty<TForm, std::string, &TForm::GetCaption, &TForm::SetCaption> Caption{this};

  // Fixes the client area (below the menu bar) to width x height.
  void SetClientSize(int width, int height);

  // The font of the form and its controls: `family` when installed, the
  // desktop's default sans-serif otherwise; `pixels` is the character height.
  void SetFont(const std::string& family, int pixels);

  // Makes the font smaller, a pixel at a time down to `minPixels`, until every
  // caption shows whole: no label runs into a control beside it and no button
  // or check box text is wider than the control. A substitute font that runs
  // wider than the one the form was drawn for still leaves every word legible.
  void FitFontToCaptions(int minPixels);

  void Show();
  void Close();
  // True while the form is shown (not closed or never shown).
  bool GetVisible() const;

  QMainWindow* Window() const { return window_; }
  QWidget* ClientWidget() const override;
  QMenuBar* MenuBar() const;

 protected:
  void TabOrderChanged() override;

 private:
  QMainWindow* window_;
  bool shown_ = false;
};

}  // namespace vcl
