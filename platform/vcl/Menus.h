// The main menu of a form: a tree of items under the menu bar. An item with
// items of its own opens a drop-down menu; a leaf runs its OnClick.
#pragma once

#include <memory>
#include <string>

#include "Classes.h"
#include "Property.h"

class QAction;
class QMenu;
class QWidget;

namespace vcl {

class TForm;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* Owner);
  ~TMenuItem() override;

  std::string GetCaption() const;
  void SetCaption(const std::string& caption);
  TProperty<TMenuItem, std::string, &TMenuItem::GetCaption, &TMenuItem::SetCaption> Caption{this};

  TNotifyEvent OnClick;

  // Appends `item` to this item's drop-down menu.
  void Add(TMenuItem* item);

  QAction* Action() const { return action_.get(); }

 protected:
  // The widget that holds this item's children.
  virtual QWidget* Container();

 private:
  std::unique_ptr<QAction> action_;
  std::unique_ptr<QMenu> menu_;
};

// The root of a form's menu; its Items are the titles on the menu bar.
class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TForm* Owner);
  ~TMainMenu() override;

  TMenuItem* const Items;
};

}  // namespace vcl
