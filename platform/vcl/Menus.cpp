#include "Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "Application.h"
#include "Forms.h"

namespace vcl {
namespace {

// The invisible root item: its children go straight onto the menu bar.
class TMenuBarItem : public TMenuItem {
 public:
  TMenuBarItem(TComponent* Owner, QMenuBar* bar) : TMenuItem(Owner), bar_(bar) {}

 protected:
  QWidget* Container() override { return bar_; }

 private:
  QMenuBar* bar_;
};

}  // namespace

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), action_(std::make_unique<QAction>()) {
  QObject::connect(action_.get(), &QAction::triggered, action_.get(), [this] {
    Dispatch(this, [this] {
      if (OnClick) OnClick(this);
    });
  });
}

TMenuItem::~TMenuItem() = default;

std::string TMenuItem::GetCaption() const { return action_->text().toStdString(); }

void TMenuItem::SetCaption(const std::string& caption) {
  action_->setText(QString::fromStdString(caption));
  if (menu_) menu_->setTitle(action_->text());
}

QWidget* TMenuItem::Container() {
  if (!menu_) {
    menu_ = std::make_unique<QMenu>(action_->text());
    action_->setMenu(menu_.get());
  }
  return menu_.get();
}

void TMenuItem::Add(TMenuItem* item) { Container()->addAction(item->Action()); }

TMainMenu::TMainMenu(TForm* Owner)
    : TComponent(Owner), Items(new TMenuBarItem(this, Owner->MenuBar())) {}

TMainMenu::~TMainMenu() = default;

}  // namespace vcl
