// The parts of the menu that are the same on every backend: the tree of
// items and the accelerators they show.
#include "Menus.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "Application.h"
#include "Native.h"

namespace vcl {
namespace {

// The cast is needed because isalnum is undefined for negative values, which bytes of UTF-8 text
// can be where char is signed.
bool IsKey(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char KeyOf(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

// Where the accelerator of `caption` goes, or npos: the first word start whose
// character is free, else the first free character.
std::size_t AcceleratorAt(const std::string& caption, const std::set<char>& taken) {
  // For "Save As" with S taken this finds the A at 5; with A taken too, the second loop finds the
  // v at 2.
  for (std::size_t i = 0; i < caption.size(); ++i) {
    bool wordStart = i == 0 || caption[i - 1] == ' ';
    if (wordStart && IsKey(caption[i]) && !taken.contains(KeyOf(caption[i]))) return i;
  }
  for (std::size_t i = 0; i < caption.size(); ++i)
    if (IsKey(caption[i]) && !taken.contains(KeyOf(caption[i]))) return i;
  return std::string::npos;
}

}  // namespace

std::vector<std::string> WithAccelerators(const std::vector<std::string>& captions) {
  // Marks already present are reserved before any are handed out, so {"Open", "&Options"} shows
  // "O&pen" although Open comes first.
  std::set<char> taken;
  for (const std::string& caption : captions) {
    std::size_t mark = caption.find('&');
    if (mark != std::string::npos && mark + 1 < caption.size()) taken.insert(KeyOf(caption[mark + 1]));
  }
  std::vector<std::string> shown;
  for (const std::string& caption : captions) {
    if (caption.find('&') != std::string::npos) {
      shown.push_back(caption);
      continue;
    }
    std::size_t at = AcceleratorAt(caption, taken);
    if (at == std::string::npos) {
      // With no free letter or digit left, the caption is shown without an accelerator.
      shown.push_back(caption);
      continue;
    }
    taken.insert(KeyOf(caption[at]));
    shown.push_back(caption.substr(0, at) + "&" + caption.substr(at));
  }
  return shown;
}

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  // The whole parent menu is refreshed, since a new caption can shift the accelerators of its
  // siblings.
  native::RefreshMenu(parent_ != nullptr ? *parent_ : *this);
}

void TMenuItem::SetShortCut(const std::string& shortCut) {
  shortCut_ = shortCut;
  native::RefreshMenu(parent_ != nullptr ? *parent_ : *this);
}

// Searches depth first, an item before its own subitems, and returns the first match. The letter
// may be in either case, but the stored shortcut must read exactly like "Ctrl+S".
TMenuItem* ItemWithShortCut(const TMenuItem& root, char letter) {
  const std::string wanted = std::string("Ctrl+") + KeyOf(letter);
  for (TMenuItem* item : root.Items()) {
    if (item->GetShortCut() == wanted) return item;
    if (TMenuItem* found = ItemWithShortCut(*item, letter)) return found;
  }
  return nullptr;
}

void TMenuItem::Add(TMenuItem* item) {
  if (item->parent_ != nullptr) item->Unlink();
  item->parent_ = this;
  items_.push_back(item);
  native::RefreshMenu(*this);
}

void TMenuItem::Click() {
  Dispatch(this, [this] {
    if (OnClick) OnClick(this);
  });
}

// Worked out anew from all the siblings on each call, because an item's accelerator depends on
// what the others have taken. An item without a parent shows its caption unchanged.
std::string TMenuItem::ShownCaption() const {
  if (parent_ == nullptr) return caption_;
  std::vector<std::string> captions;
  for (const TMenuItem* sibling : parent_->items_) captions.push_back(sibling->caption_);
  std::vector<std::string> shown = WithAccelerators(captions);
  // WithAccelerators returns one caption for each it was given, in the same order, so the item's
  // position among its siblings also finds its shown caption.
  auto at = std::find(parent_->items_.begin(), parent_->items_.end(), this) - parent_->items_.begin();
  return shown[std::size_t(at)];
}

// Cuts the links in both directions: the subitems are left without a parent, then the item leaves
// its own parent's list.
void TMenuItem::Unlink() {
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  items_.clear();
  if (parent_ == nullptr) return;
  TMenuItem* parent = parent_;
  std::erase(parent->items_, this);
  parent_ = nullptr;
  // Comes last, so the backend sees the parent's list without this item; the local copy is needed
  // because parent_ is already null.
  native::RefreshMenu(*parent);
}

}  // namespace vcl
