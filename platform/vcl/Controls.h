// Controls placed on a form. Each control is one native window of the
// backend (a Qt widget, a Win32 window), reached only through an opaque
// handle, so forms compile unchanged against either backend. A control sits
// at a fixed position inside its parent (no layouts), given in pixels at 96
// per inch; windowed controls carry a tab order that counts within their
// parent, as on the VCL, and the form turns the per-parent orders into one
// chain for the Tab key. When a parent's client area changes size (a form
// that can be resized), each control follows the edges it is anchored to, as
// the VCL's Anchors do: kept at its distance from an anchored right or bottom
// edge, stretched when anchored to both opposite edges.
#pragma once

#include <string>
#include <vector>

#include "Classes.h"
#include "Property.h"

namespace vcl {

// A backend's own window object; only the backend looks inside.
struct TNativeWindow;
using TWindowHandle = TNativeWindow*;

struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TRect&) const = default;
};

// The edges of its parent a control keeps its distance to (VCL's Anchors).
enum TAnchorKind : int { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

class TForm;
class TWinControl;

class TControl : public TComponent {
 public:
  ~TControl() override;

  TWinControl* GetParent() const { return parent_; }
  void SetParent(TWinControl* const& parent);
  TProperty<TControl, TWinControl*, &TControl::GetParent, &TControl::SetParent> Parent{this};

  std::string GetName() const { return name_; }
  void SetName(const std::string& name);
  TProperty<TControl, std::string, &TControl::GetName, &TControl::SetName> Name{this};

  // Position and size in device-independent pixels (96 per inch), inside the
  // parent's client area.
  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return bounds_; }

  // A disabled control is shown greyed and takes no input.
  bool GetEnabled() const;
  void SetEnabled(const bool& enabled);
  TProperty<TControl, bool, &TControl::GetEnabled, &TControl::SetEnabled> Enabled{this};

  // The edges of the parent this control follows; left and top by default.
  int Anchors = akLeft | akTop;

  // The native window of this control.
  TWindowHandle Handle() const { return handle_; }

  // The form this control is on (the control itself for a form), or null.
  TForm* ParentForm() const;

  // The control whose native window is `handle`, or null.
  static TControl* FromHandle(TWindowHandle handle);

 protected:
  TControl(TComponent* Owner, TWindowHandle handle);

  // Called after the control moved to another parent or was given bounds.
  virtual void ParentChanged() {}
  virtual void BoundsChanged() {}

 private:
  friend class TWinControl;
  // The parent's client area grew by dw, dh (negative: shrank).
  void FollowParent(int dw, int dh);

  TWindowHandle handle_;
  TWinControl* parent_ = nullptr;
  std::string name_;
  TRect bounds_;
  bool placed_ = false;  // until SetBounds, the window system's default place
};

class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  int GetTabOrder() const { return tabOrder_; }
  void SetTabOrder(const int& order);
  TProperty<TWinControl, int, &TWinControl::GetTabOrder, &TWinControl::SetTabOrder> TabOrder{this};

  // The native window that children are placed in.
  virtual TWindowHandle ClientHandle() const { return Handle(); }

  // Whether the Tab key stops on this control itself (containers do not).
  virtual bool IsTabStop() const { return true; }

  // Gives this control the keyboard focus within its form: at once when the
  // form is the active window, else when the form is next activated (another
  // window of the program keeps the activation it has).
  void SetFocus();

  // The children, in the order they were given this parent.
  const std::vector<TControl*>& Children() const { return children_; }

  // The tab stops among this control's children and their children, in tab
  // order: each parent's windowed children by TabOrder, a container's own
  // children right after the container.
  void CollectTabStops(std::vector<TWinControl*>& stops) const;

 protected:
  TWinControl(TComponent* Owner, TWindowHandle handle);

  void ParentChanged() override;
  // Rebuilds the tab chain of the form this control is on.
  virtual void TabOrderChanged();
  // This control's client area grew by dw, dh: its children follow their anchors.
  void ClientResized(int dw, int dh);

 private:
  friend class TControl;
  std::vector<TControl*> children_;
  int tabOrder_ = 0;
};

}  // namespace vcl
