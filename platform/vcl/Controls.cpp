#include "Controls.h"

#include <algorithm>

#include <QWidget>

namespace vcl {

TControl::TControl(TComponent* Owner, QWidget* widget) : TComponent(Owner), widget_(widget) {}

TControl::~TControl() {
  if (parent_ == nullptr) return;
  std::erase(parent_->children_, this);
}

void TControl::SetParent(TWinControl* const& parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
    widget_->setParent(parent_->ClientWidget());
    widget_->show();
  }
  ParentChanged();
}

std::string TControl::GetName() const { return widget_->objectName().toStdString(); }

void TControl::SetName(const std::string& name) { widget_->setObjectName(QString::fromStdString(name)); }

void TControl::SetBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, width, height);
}

bool TControl::GetEnabled() const { return widget_->isEnabled(); }

void TControl::SetEnabled(const bool& enabled) { widget_->setEnabled(enabled); }

TWinControl::TWinControl(TComponent* Owner, QWidget* widget) : TControl(Owner, widget) {}

TWinControl::~TWinControl() {
  for (TControl* child : children_) child->parent_ = nullptr;
}

void TWinControl::SetTabOrder(const int& order) {
  tabOrder_ = order;
  TabOrderChanged();
}

void TWinControl::ParentChanged() { TabOrderChanged(); }

void TWinControl::TabOrderChanged() {
  if (GetParent() != nullptr) GetParent()->TabOrderChanged();
}

void TWinControl::CollectTabStops(std::vector<QWidget*>& stops) const {
  std::vector<const TWinControl*> windowed;
  for (const TControl* child : children_)
    if (auto* control = dynamic_cast<const TWinControl*>(child)) windowed.push_back(control);
  std::stable_sort(windowed.begin(), windowed.end(), [](const TWinControl* a, const TWinControl* b) {
    return a->GetTabOrder() < b->GetTabOrder();
  });
  for (const TWinControl* control : windowed) {
    if ((control->Widget()->focusPolicy() & Qt::TabFocus) != 0) stops.push_back(control->Widget());
    control->CollectTabStops(stops);
  }
}

}  // namespace vcl
