// Controls placed on a form: each wraps one Qt widget, sits at a fixed
// position inside its parent (no layouts), and windowed controls carry a tab
// order that counts within their parent, as on the VCL. The form turns the
// per-parent orders into Qt's single focus chain.
#pragma once

#include <string>
#include <vector>

#include "Classes.h"
#include "Property.h"

class QWidget;

namespace vcl {

class TWinControl;

class TControl : public TComponent {
 public:
  TControl(TComponent* Owner, QWidget* widget);
  ~TControl() override;

  TWinControl* GetParent() const { return parent_; }
  void SetParent(TWinControl* const& parent);
  TProperty<TControl, TWinControl*, &TControl::GetParent, &TControl::SetParent> Parent{this};

  std::string GetName() const;
  void SetName(const std::string& name);
  TProperty<TControl, std::string, &TControl::GetName, &TControl::SetName> Name{this};

  // Position and size in device-independent pixels (96 per inch).
  void SetBounds(int left, int top, int width, int height);

  // A disabled control is shown greyed and takes no input.
  bool GetEnabled() const;
  void SetEnabled(const bool& enabled);
  TProperty<TControl, bool, &TControl::GetEnabled, &TControl::SetEnabled> Enabled{this};

  QWidget* Widget() const { return widget_; }

 protected:
  // Called after the control moved to another parent.
  virtual void ParentChanged() {}

 private:
  friend class TWinControl;
  QWidget* widget_;
  TWinControl* parent_ = nullptr;
};

class TWinControl : public TControl {
 public:
  TWinControl(TComponent* Owner, QWidget* widget);
  ~TWinControl() override;

  int GetTabOrder() const { return tabOrder_; }
  void SetTabOrder(const int& order);
  TProperty<TWinControl, int, &TWinControl::GetTabOrder, &TWinControl::SetTabOrder> TabOrder{this};

  // The widget that children are placed in.
  virtual QWidget* ClientWidget() const { return Widget(); }

  // The focusable widgets of this control and its children, in tab order.
  void CollectTabStops(std::vector<QWidget*>& stops) const;

 protected:
  void ParentChanged() override;
  // Rebuilds the focus chain of the window this control is on.
  virtual void TabOrderChanged();

 private:
  friend class TControl;
  std::vector<TControl*> children_;
  int tabOrder_ = 0;
};

}  // namespace vcl
