/*
 * Keeps the tree of controls in step with the native windows: parents and bounds are stored here,
 * then passed to the backend by handle. Parent links do not own anything, so either side may be
 * destroyed first and each destructor unhooks itself from the other. Size changes travel down the
 * tree through the anchors, while tab order changes travel up to the form. A registry shared by
 * all controls leads from a handle back to its control.
 */
#include "Controls.h"

#include <algorithm>
#include <unordered_map>

#include "Forms.h"
#include "Native.h"

namespace vcl {
namespace {

std::unordered_map<TWindowHandle, TControl*>& Registry() {
  static std::unordered_map<TWindowHandle, TControl*> controls;
  return controls;
}

}  // namespace

TControl::TControl(TComponent* Owner, TWindowHandle handle) : TComponent(Owner), handle_(handle) {
  Registry()[handle_] = this;
}

TControl::~TControl() {
  Registry().erase(handle_);
  if (parent_ == nullptr) return;
  // Leaves no dangling pointer in the parent's list, which resizing and tab collection walk.
  std::erase(parent_->children_, this);
}

TControl* TControl::FromHandle(TWindowHandle handle) {
  auto found = Registry().find(handle);
  return found == Registry().end() ? nullptr : found->second;
}

void TControl::SetParent(TWinControl* const& parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
    native::SetParent(handle_, parent_->ClientHandle());
    // The stored bounds are sent again once the window sits in its new parent; a control never
    // given bounds sends none.
    if (placed_) native::SetBounds(handle_, bounds_);
    BoundsChanged();
  }
  ParentChanged();
}

void TControl::SetName(const std::string& name) {
  name_ = name;
  native::SetName(handle_, name);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  bounds_ = {left, top, width, height};
  placed_ = true;
  native::SetBounds(handle_, bounds_);
  BoundsChanged();
}

bool TControl::GetEnabled() const { return native::IsEnabled(handle_); }

void TControl::SetEnabled(const bool& enabled) { native::SetEnabled(handle_, enabled); }

void TControl::FollowParent(int dw, int dh) {
  TRect at = bounds_;
  // With dw = 20, a control anchored left and right grows from width 100 to 120; anchored right
  // only, it moves from Left 50 to 70; without akRight it stays as it is.
  if ((Anchors & akRight) != 0) ((Anchors & akLeft) != 0 ? at.Width : at.Left) += dw;
  if ((Anchors & akBottom) != 0) ((Anchors & akTop) != 0 ? at.Height : at.Top) += dh;
  if (at == bounds_) return;
  // Worked out before SetBounds overwrites bounds_, as the children need the difference.
  const int grewBy = at.Width - bounds_.Width, heightGrewBy = at.Height - bounds_.Height;
  SetBounds(at.Left, at.Top, at.Width, at.Height);
  if (auto* container = dynamic_cast<TWinControl*>(this)) container->ClientResized(grewBy, heightGrewBy);
}

TForm* TControl::ParentForm() const {
  const TControl* control = this;
  while (control->parent_ != nullptr) control = control->parent_;
  // The topmost control need not be a form; the cast then gives null.
  return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

TWinControl::TWinControl(TComponent* Owner, TWindowHandle handle) : TControl(Owner, handle) {}

TWinControl::~TWinControl() {
  // A child that outlives its parent must not reach into this list from its own destructor.
  for (TControl* child : children_) child->parent_ = nullptr;
}

void TWinControl::SetTabOrder(const int& order) {
  tabOrder_ = order;
  TabOrderChanged();
}

void TWinControl::ParentChanged() { TabOrderChanged(); }

void TWinControl::SetFocus() { native::SetFocus(Handle()); }

void TWinControl::ClientResized(int dw, int dh) {
  if (dw == 0 && dh == 0) return;
  for (TControl* child : children_) child->FollowParent(dw, dh);
}

void TWinControl::TabOrderChanged() {
  // Climbs one parent at a time until a form's override rebuilds the chain; without a form the
  // climb ends with no effect.
  if (GetParent() != nullptr) GetParent()->TabOrderChanged();
}

void TWinControl::CollectTabStops(std::vector<TWinControl*>& stops) const {
  std::vector<TWinControl*> windowed;
  for (TControl* child : children_)
    if (auto* control = dynamic_cast<TWinControl*>(child)) windowed.push_back(control);
  // Stable, so children with equal TabOrder keep the order in which they were given this parent.
  std::stable_sort(windowed.begin(), windowed.end(), [](const TWinControl* a, const TWinControl* b) {
    return a->GetTabOrder() < b->GetTabOrder();
  });
  for (TWinControl* control : windowed) {
    if (control->IsTabStop()) stops.push_back(control);
    // Runs even when the control is no tab stop itself, so a container's children are still
    // reached.
    control->CollectTabStops(stops);
  }
}

}  // namespace vcl
