// The roots of the VCL-shaped layer: every component has an owner that
// destroys it, and events are closures bound to a form's member functions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Binds a member function of `object` as an event handler, as the form
// designer does when it wires `pbRun->OnClick` to `pbRunClick`.
template <class C>
TNotifyEvent Method(C* object, void (C::*handler)(TObject*)) {
  return [object, handler](TObject* sender) { (object->*handler)(sender); };
}
template <class C>
TKeyPressEvent Method(C* object, void (C::*handler)(TObject*, char&)) {
  return [object, handler](TObject* sender, char& key) { (object->*handler)(sender, key); };
}

// A component is destroyed by its owner, after the owner's own destructor
// body and before the owner's widgets go (components never delete widgets).
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* Owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* GetOwner() const { return owner_; }

 protected:
  // Destroys the owned components, newest first.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<std::unique_ptr<TComponent>> components_;
};

}  // namespace vcl
