// A form: one top-level window with a fixed client area, a single-line border
// that cannot be resized, a title bar with close and minimize but no
// maximize, the button-face background, centred on the screen when first
// shown. Sizes are given at 96 pixels per inch; a backend on a denser screen
// scales them. The form owns its components; they are destroyed before its
// native windows. A form owned by another form is a secondary window: it does
// not keep the program running once the main form has closed.
//
// A form made sizeable (SetSizeable) has a resizing border and a maximize
// button instead; its client area never gets smaller than the minimum given,
// its controls follow their anchors, and when first shown it is made small
// enough to fit the screen's work area (not below that minimum).
//
// When the form becomes the active window again (after a message box, a
// dialog, another window), the keyboard focus goes back to the control of the
// form that had it.
#pragma once

#include <memory>
#include <string>

#include "Controls.h"

namespace vcl {

// A backend's own state of a form (its menu bar, font, DPI scale ...).
struct TFormPeer;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* Owner);
  ~TForm() override;

  std::string GetCaption() const;
  void SetCaption(const std::string& caption);
  TProperty<TForm, std::string, &TForm::GetCaption, &TForm::SetCaption> Caption{this};

  // Fixes the client area (below the menu bar) to width x height; for a
  // sizeable form, its size when first shown.
  void SetClientSize(int width, int height);

  // Lets the person resize and maximize the form, down to a client area of
  // minWidth x minHeight.
  void SetSizeable(int minWidth, int minHeight);
  bool IsSizeable() const { return sizeable_; }

  // Called by the backend when the client area got a new size (at 96 pixels
  // per inch): the controls follow their anchors.
  void ClientAreaResized(int width, int height);

  // The font of the form and its controls: `family` when installed, the
  // desktop's default sans-serif otherwise; `pixels` is the character height
  // at 96 pixels per inch.
  void SetFont(const std::string& family, int pixels);

  // Makes the captions' font (labels, buttons, check boxes, radio buttons,
  // and the drop-down lists, whose items are the program's own words)
  // smaller, a pixel at a time down to `minPixels`, until every caption shows
  // whole: no label runs into a control beside it and no button or check box
  // text is wider than the control. The edit boxes a person types in keep the
  // form's font. A substitute font that runs wider than the one the
  // form was drawn for still leaves every word legible.
  void FitFontToCaptions(int minPixels);

  // Shows the form; the first time, centred, with the focus on the first tab
  // stop.
  void Show();
  void Close();
  // True while the form is shown (not closed, not yet shown).
  bool GetVisible() const;

  TWindowHandle ClientHandle() const override;
  bool IsTabStop() const override { return false; }

  // The tab stops of the whole form, in the order Tab visits them.
  std::vector<TWinControl*> TabChain() const;

  TFormPeer& Peer() const { return *peer_; }

 protected:
  void TabOrderChanged() override;

 private:
  std::unique_ptr<TFormPeer> peer_;
  bool sizeable_ = false;
  int clientWidth_ = -1, clientHeight_ = -1;  // as the controls were last laid out for
};

}  // namespace vcl
