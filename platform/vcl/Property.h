// A VCL-style property: reads and assignments on the member go through its
// owner's getter and setter, so form code can write `ebSiteCol->Text = "5"`
// and `std::string s = ebSiteCol->Text` while the value lives in the widget.
#pragma once

#include <utility>

namespace vcl {

template <class Owner, class T, auto Get, auto Set>
class TProperty {
 public:
  explicit TProperty(Owner* owner) : owner_(owner) {}
  TProperty(const TProperty&) = delete;

  operator T() const { return (owner_->*Get)(); }
  T operator()() const { return (owner_->*Get)(); }

  TProperty& operator=(const T& value) {
    (owner_->*Set)(value);
    return *this;
  }
  // Assigning one property to another copies the value, not the binding.
  TProperty& operator=(const TProperty& other) { return *this = T(other); }

 private:
  Owner* owner_;
};

}  // namespace vcl
