// The menu on Qt: each item is a QAction; an item with items of its own
// carries a QMenu; the root item of a main menu stands for the window's
// QMenuBar.
#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Native.h"
#include "vcl/qt/QtHandles.h"

namespace vcl {

struct TMenuPeer {
  std::unique_ptr<QAction> action = std::make_unique<QAction>();
  std::unique_ptr<QMenu> menu;
  QMenuBar* bar = nullptr;
};

namespace {

// The widget that holds the actions of `item`'s children.
QWidget* Container(TMenuItem& item) {
  TMenuPeer& peer = item.Peer();
  if (peer.bar != nullptr) return peer.bar;
  if (!peer.menu) {
    peer.menu = std::make_unique<QMenu>();
    peer.action->setMenu(peer.menu.get());
  }
  return peer.menu.get();
}

}  // namespace

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), peer_(std::make_unique<TMenuPeer>()) {
  QObject::connect(peer_->action.get(), &QAction::triggered, peer_->action.get(), [this] { Click(); });
}

TMenuItem::TMenuItem(TComponent* Owner, TForm* menuBarOf) : TMenuItem(Owner) {
  peer_->bar = static_cast<QMainWindow*>(QtWidget(menuBarOf->Handle()))->menuBar();
}

TMenuItem::~TMenuItem() { Unlink(); }

QAction* QtAction(const TMenuItem& item) { return item.Peer().action.get(); }

void native::RefreshMenu(TMenuItem& item) {
  TMenuPeer& peer = item.Peer();
  peer.action->setText(FromUtf8(item.ShownCaption()));
  if (peer.menu) peer.menu->setTitle(peer.action->text());
  if (item.Items().empty() && peer.bar == nullptr && !peer.menu) return;
  QWidget* container = Container(item);
  for (QAction* action : container->actions()) container->removeAction(action);
  for (TMenuItem* child : item.Items()) {
    QAction* action = child->Peer().action.get();
    action->setText(FromUtf8(child->ShownCaption()));
    action->setShortcut(QKeySequence(FromUtf8(child->GetShortCut())));
    if (child->Peer().menu) child->Peer().menu->setTitle(action->text());
    container->addAction(action);
  }
}

TMainMenu::TMainMenu(TForm* Owner) : TComponent(Owner), Items(new TMenuItem(this, Owner)) {}

TMainMenu::~TMainMenu() = default;

}  // namespace vcl
