// The menu on Win32: the root item of a main menu is the form's menu bar
// (CreateMenu), an item with items of its own is a drop-down (CreatePopupMenu),
// and each leaf sends WM_COMMAND with an id of its own to the form.
#include "vcl/win32/Win32Handles.h"

#include <unordered_map>

#include "Win32Internal.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Native.h"

namespace vcl {

struct TMenuPeer {
  UINT id = 0;
  HMENU menu = nullptr;    // the drop-down, or the menu bar for a root
  TForm* barOf = nullptr;  // the form whose menu bar this root is
};

namespace {

std::unordered_map<UINT, TMenuItem*>& Commands() {
  static std::unordered_map<UINT, TMenuItem*> commands;
  return commands;
}

UINT NewCommandId() {
  static UINT next = 1000;
  return next++;
}

// Puts the entries of `item`'s children into its menu anew.
void Rebuild(TMenuItem& item) {
  TMenuPeer& peer = item.Peer();
  if (item.Items().empty() && peer.menu == nullptr) return;
  if (peer.menu == nullptr) peer.menu = CreatePopupMenu();
  while (GetMenuItemCount(peer.menu) > 0) RemoveMenu(peer.menu, 0, MF_BYPOSITION);
  for (TMenuItem* child : item.Items()) {
    const std::string shortCut = child->GetShortCut();
    std::wstring caption = Wide(child->ShownCaption() + (shortCut.empty() ? "" : "\t" + shortCut));
    TMenuPeer& entry = child->Peer();
    if (entry.menu != nullptr || !child->Items().empty()) {
      if (entry.menu == nullptr) entry.menu = CreatePopupMenu();
      AppendMenuW(peer.menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(entry.menu), caption.c_str());
    } else {
      AppendMenuW(peer.menu, MF_STRING, entry.id, caption.c_str());
    }
  }
  if (peer.barOf != nullptr) {
    HWND window = Hwnd(peer.barOf);
    if (GetMenu(window) != peer.menu) SetMenu(window, peer.menu);
    DrawMenuBar(window);
    win32::KeepClientSize(*peer.barOf);
  }
}

}  // namespace

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), peer_(std::make_unique<TMenuPeer>()) {
  peer_->id = NewCommandId();
  Commands()[peer_->id] = this;
}

TMenuItem::TMenuItem(TComponent* Owner, TForm* menuBarOf) : TMenuItem(Owner) {
  peer_->menu = CreateMenu();
  peer_->barOf = menuBarOf;
}

TMenuItem::~TMenuItem() {
  Unlink();
  Commands().erase(peer_->id);
  if (peer_->barOf != nullptr && IsWindow(Hwnd(peer_->barOf)) && GetMenu(Hwnd(peer_->barOf)) == peer_->menu)
    SetMenu(Hwnd(peer_->barOf), nullptr);
  if (peer_->menu == nullptr) return;
  // Drop-downs of items that outlive this one stay theirs to destroy.
  while (GetMenuItemCount(peer_->menu) > 0) RemoveMenu(peer_->menu, 0, MF_BYPOSITION);
  DestroyMenu(peer_->menu);
}

UINT CommandId(const TMenuItem& item) { return item.Peer().id; }

TMenuItem* MenuItemOfCommand(UINT id) {
  auto found = Commands().find(id);
  return found == Commands().end() ? nullptr : found->second;
}

HMENU MenuHandle(const TMenuItem& item) { return item.Peer().menu; }

TMenuItem* win32::ItemWithShortCut(const TForm& form, char letter) {
  for (const auto& [id, item] : Commands())
    if (item->Peer().barOf == &form) return vcl::ItemWithShortCut(*item, letter);
  return nullptr;
}

void native::RefreshMenu(TMenuItem& item) {
  Rebuild(item);
  if (item.GetParent() != nullptr) Rebuild(*item.GetParent());
}

TMainMenu::TMainMenu(TForm* Owner) : TComponent(Owner), Items(new TMenuItem(this, Owner)) {}

TMainMenu::~TMainMenu() = default;

}  // namespace vcl
