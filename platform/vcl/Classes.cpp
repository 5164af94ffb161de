/*
 * Ties each component's lifetime to its owner: the constructor hands the new object over, so
 * nothing else may delete it.
 */
#include "Classes.h"

namespace vcl {

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {
  if (owner_ != nullptr) owner_->components_.emplace_back(this);
}

TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    // Taken off the list before its destructor runs at the end of this pass.
    std::unique_ptr<TComponent> last = std::move(components_.back());
    components_.pop_back();
  }
}

}  // namespace vcl
