// The main menu of a form: a tree of items under the menu bar. An item with
// items of its own opens a drop-down menu; a leaf runs its OnClick. As the
// VCL's automatic hotkeys do, the menu shows each caption with an Alt
// accelerator of its own among its neighbours ("&File", "Save &As..."),
// while Caption keeps the text it was given. An item may have a shortcut,
// Ctrl with a letter, which chooses it while its form is active (the menu
// shows it beside the caption).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Property.h"

namespace vcl {

class TForm;

// A backend's own state of a menu item (its action or command, its drop-down).
struct TMenuPeer;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* Owner);
  ~TMenuItem() override;

  std::string GetCaption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TProperty<TMenuItem, std::string, &TMenuItem::GetCaption, &TMenuItem::SetCaption> Caption{this};

  // "Ctrl+" and a letter ("Ctrl+P"), or empty for none.
  std::string GetShortCut() const { return shortCut_; }
  void SetShortCut(const std::string& shortCut);
  TProperty<TMenuItem, std::string, &TMenuItem::GetShortCut, &TMenuItem::SetShortCut> ShortCut{this};

  TNotifyEvent OnClick;

  // Appends `item` to this item's drop-down menu.
  void Add(TMenuItem* item);

  // Runs OnClick as choosing the item does.
  void Click();

  const std::vector<TMenuItem*>& Items() const { return items_; }
  TMenuItem* GetParent() const { return parent_; }

  // The caption as the menu shows it, with its accelerator marked by "&".
  std::string ShownCaption() const;

  TMenuPeer& Peer() const { return *peer_; }

 private:
  friend class TMainMenu;
  // The root item of a main menu, which stands for the menu bar of the form.
  TMenuItem(TComponent* Owner, TForm* menuBarOf);

  // Takes the item out of the tree; the backend's destructor calls it first.
  void Unlink();

  std::string caption_;
  std::string shortCut_;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  std::unique_ptr<TMenuPeer> peer_;
};

// The root of a form's menu; its Items are the titles on the menu bar.
class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TForm* Owner);
  ~TMainMenu() override;

  TMenuItem* const Items;
};

// The item under `root` (itself included) whose shortcut is Ctrl with
// `letter` (either case), or null.
TMenuItem* ItemWithShortCut(const TMenuItem& root, char letter);

// The captions of one menu level with an accelerator each: the first letter
// or digit of a word not yet taken by a neighbour, else any letter or digit
// not yet taken, else none. A caption that holds "&" already says what it
// shows and is kept as it is.
std::vector<std::string> WithAccelerators(const std::vector<std::string>& captions);

}  // namespace vcl
