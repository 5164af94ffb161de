// The desktop seen through Qt: QTest events in, widget state out.
#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "Desktop.h"
#include "vcl/qt/QtHandles.h"

namespace desktop {
namespace {

using vcl::QtWidget;

// The cast is unchecked and relies on the widget behind each form being a QMainWindow.
QMainWindow* Window(const vcl::TForm* form) { return static_cast<QMainWindow*>(QtWidget(form)); }

std::string Text(const QString& text) { return text.toStdString(); }

Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::Return: return Qt::Key_Return;
    case Key::Escape: return Qt::Key_Escape;
    case Key::Backspace: return Qt::Key_Backspace;
    case Key::Left: return Qt::Key_Left;
    case Key::Up: return Qt::Key_Up;
    case Key::Down: return Qt::Key_Down;
    case Key::Delete: return Qt::Key_Delete;
    case Key::Tab: return Qt::Key_Tab;
  }
  // Reached only by a value that is no enumerator. Without a default label a compiler can warn
  // when a new key has no case.
  return Qt::Key_unknown;
}

std::vector<std::string> Captions(const QList<QAction*>& actions) {
  std::vector<std::string> captions;
  for (QAction* action : actions) captions.push_back(Text(action->text()));
  return captions;
}

}  // namespace

// The 0 keeps a platform already set in the environment. This must run before the application
// object is created, because Qt reads the variable then.
void Prepare() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

void Click(const vcl::TControl* control) { QTest::mouseClick(QtWidget(control), Qt::LeftButton); }

void Choose(const vcl::TMenuItem* item) { vcl::QtAction(*item)->trigger(); }

// The keys go to the control's widget without giving it the focus first. fromLatin1 makes one
// character of each byte, so text beyond ASCII would not arrive as UTF-8.
void Type(const vcl::TControl* control, const std::string& ascii) {
  QTest::keyClicks(QtWidget(control), QString::fromLatin1(ascii));
}

// A shown window is made the active one first: keys that move the focus
// (arrows among radio buttons) work in the active window only.
void Press(const vcl::TControl* control, Key key) {
  QWidget* widget = QtWidget(control);
  if (widget->window()->isVisible() && !widget->window()->isActiveWindow()) {
    widget->window()->activateWindow();
    // Records the failure without leaving the function, so the key is still sent.
    if (!QTest::qWaitForWindowActive(widget->window())) ADD_FAILURE() << "the window did not become active";
  }
  // In a window not yet shown this only notes which widget is to have the focus; the key below is
  // sent to the widget directly.
  widget->setFocus();
  QTest::keyClick(widget, QtKey(key));
}

// The letter must be a capital: 'C' gives Key_A + 2, which is Key_C, while 'c' would land 34 codes
// after Key_A. The window is not activated here, so this is for keys the control handles itself;
// PressShortCut is for those of the menu.
void PressCtrl(const vcl::TControl* control, char letter) {
  QTest::keyClick(QtWidget(control), Qt::Key(Qt::Key_A + (letter - 'A')), Qt::ControlModifier);
}

// The first letter goes with Alt to the focused control and opens a menu of the bar; the others go
// to the open popup. Letters must be capitals, as Qt's codes for letter keys are those of upper
// case ASCII, and there must be at least one, or at(0) throws.
void PressMenuKeys(const vcl::TControl* focused, const std::string& letters) {
  QWidget* widget = QtWidget(focused);
  // Shortcuts (the menu bar's accelerators) work in the active window only.
  widget->window()->activateWindow();
  if (!QTest::qWaitForWindowActive(widget->window())) ADD_FAILURE() << "the window did not become active";
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key(letters.at(0)), Qt::AltModifier);
  for (char letter : letters.substr(1)) {
    // Looked up anew for each letter, since the one before may have opened a submenu or closed the
    // menu.
    QWidget* menu = QApplication::activePopupWidget();
    if (menu == nullptr) {
      ADD_FAILURE() << "no menu is open for " << letter;
      return;
    }
    QTest::keyClick(menu, Qt::Key(letter));
  }
}

void PressShortCut(const vcl::TControl* focused, char letter) {
  QWidget* widget = QtWidget(focused);
  widget->window()->activateWindow();  // shortcuts work in the active window only
  if (!QTest::qWaitForWindowActive(widget->window())) ADD_FAILURE() << "the window did not become active";
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key(Qt::Key_A + (letter - 'A')), Qt::ControlModifier);
}

// The position is relative to the parent widget; for a window it leaves out the frame.
vcl::TRect Bounds(const vcl::TControl* control) {
  QRect r = QtWidget(control)->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

// Compares with the widget behind ClientHandle, which for a form is the client area and not the
// window itself.
bool IsChildOf(const vcl::TControl* control, const vcl::TWinControl* parent) {
  return QtWidget(control)->parentWidget() == QtWidget(parent->ClientHandle());
}

// The first cast that fits decides; QAbstractButton covers push buttons, check boxes and radio
// buttons alike. Another kind of widget gives a marker text, so that it cannot pass for an empty
// caption.
std::string Shown(const vcl::TControl* control) {
  QWidget* w = QtWidget(control);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return Text(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return Text(g->title());
  if (auto* l = qobject_cast<QLabel*>(w)) return Text(l->text());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return Text(e->text());
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return Text(m->toPlainText());
  return "<unknown kind>";
}

// For a check box the size hint includes the box beside the text. Other kinds are measured as bare
// text in the widget's font, without margins.
int CaptionWidth(const vcl::TControl* control) {
  QWidget* w = QtWidget(control);
  if (qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QLabel*>(w) != nullptr) return w->sizeHint().width();
  return w->fontMetrics().horizontalAdvance(Shown(control).c_str());
}

// Asks whether the control would show once its window does, so the answer is meaningful before the
// form is shown.
bool IsVisible(const vcl::TControl* control) { return QtWidget(control)->isVisibleTo(QtWidget(control)->window()); }

// Qt gives -1 for a font whose size was set in points.
int FontPixels(const vcl::TControl* control) { return QtWidget(control)->font().pixelSize(); }

std::string FontFamily(const vcl::TControl* control) { return Text(QtWidget(control)->font().family()); }

std::string Hint(const vcl::TEdit* edit) { return Text(static_cast<QLineEdit*>(QtWidget(edit))->placeholderText()); }

int TextWidth(const vcl::TControl* control, const std::string& text) {
  return QtWidget(control)->fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

bool IsOpen(const vcl::TForm* form) { return Window(form)->isVisible(); }

void Resize(const vcl::TForm* form, int width, int height) {
  QMainWindow* window = Window(form);
  QWidget* client = QtWidget(form->ClientHandle());
  // Grows the window by what the client area lacks, so the menu bar keeps its room: a client of
  // 400x300 in a window of 400x322, asked for 500x300, makes the window 500x322.
  window->resize(window->size() + QSize(width, height) - client->size());
  // Delivers the pending layout and resize events now, so that the caller reads the new bounds.
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

std::string Title(const vcl::TForm* form) { return Text(Window(form)->windowTitle()); }

vcl::TRect ClientArea(const vcl::TForm* form) {
  QWidget* client = QtWidget(form->ClientHandle());
  return {0, 0, client->width(), client->height()};
}

// A window of fixed size has equal minimum and maximum; a difference in one direction is enough to
// count as resizable.
bool CanResize(const vcl::TForm* form) { return Window(form)->minimumSize() != Window(form)->maximumSize(); }

bool HasMaximizeButton(const vcl::TForm* form) {
  return Window(form)->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
}

bool HasMinimizeButton(const vcl::TForm* form) {
  return Window(form)->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
}

// Measures from the centre of the frame to that of the screen area free of panels. The distances
// across and down are added: 3 and 4 give 7, not 5.
int DistanceFromScreenCentre(const vcl::TForm* form) {
  QMainWindow* window = Window(form);
  return (window->frameGeometry().center() - window->screen()->availableGeometry().center()).manhattanLength();
}

// The focus chain is a ring, so the walk ends when it comes back to the window. Widgets without an
// object name are left out, so a control must be named to appear here.
std::vector<std::string> TabChain(const vcl::TForm* form) {
  std::vector<std::string> chain;
  QWidget* window = Window(form);
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() && w->isVisibleTo(window) &&
        w->isEnabled())
      chain.push_back(Text(w->objectName()));
  return chain;
}

// The window's own record of its focus widget is asked, which also answers while the window is not
// active.
std::string Focused(const vcl::TForm* form) {
  QWidget* focus = Window(form)->focusWidget();
  return focus == nullptr ? std::string() : Text(focus->objectName());
}

std::vector<std::string> MenuBar(const vcl::TForm* form) { return Captions(Window(form)->menuBar()->actions()); }

// An item without a submenu gives an empty list, as does a submenu without entries.
std::vector<std::string> MenuCaptions(const vcl::TMenuItem* item) {
  QMenu* menu = vcl::QtAction(*item)->menu();
  return menu == nullptr ? std::vector<std::string>() : Captions(menu->actions());
}

// PortableText spells the keys the same on every platform and in every language, such as "Ctrl+O".
std::string ShortCutShown(const vcl::TMenuItem* item) {
  return Text(vcl::QtAction(*item)->shortcut().toString(QKeySequence::PortableText));
}

namespace {

QTableView* Table(const vcl::TVirtualGrid* grid) { return static_cast<QTableView*>(QtWidget(grid)); }

}  // namespace

void Pick(const vcl::TComboBox* list, int index) {
  auto* box = static_cast<QComboBox*>(QtWidget(list));
  // Setting the index in code does not send activated, hence the emit below. The index is set
  // first so that a handler already reads the new pick.
  box->setCurrentIndex(index);
  emit box->activated(index);  // what a pick with the mouse or the keys sends
}

std::vector<std::string> Items(const vcl::TComboBox* list) {
  auto* box = static_cast<QComboBox*>(QtWidget(list));
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(Text(box->itemText(i)));
  return items;
}

void ClickTitle(const vcl::TVirtualGrid* grid, int column) {
  QHeaderView* header = Table(grid)->horizontalHeader();
  // Mouse events of a header belong to its viewport. The point lies 5 pixels inside the section's
  // left edge, with scrolling taken into account; a column out of view is not brought into view
  // first.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, 5));
}

std::string ColumnTitle(const vcl::TVirtualGrid* grid, int column) {
  return Text(Table(grid)->model()->headerData(column, Qt::Horizontal).toString());
}

std::string ColumnHint(const vcl::TVirtualGrid* grid, int column) {
  return Text(Table(grid)->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString());
}

// The view laid over the table's left that shows the columns that stay.
int FrozenColumns(const vcl::TVirtualGrid* grid) {
  QTableView* table = Table(grid);
  // Only direct children count, so tables nested deeper are not mistaken for the frozen view.
  for (QTableView* frozen : table->findChildren<QTableView*>(Qt::FindDirectChildrenOnly)) {
    if (!frozen->isVisibleTo(table)) continue;
    // Counts from the left up to the first hidden column: with 0 and 1 shown and 2 hidden the
    // result is 2.
    int shown = 0;
    while (shown < frozen->model()->columnCount() && !frozen->isColumnHidden(shown)) ++shown;
    return shown;
  }
  return 0;
}

int RowCount(const vcl::TVirtualGrid* grid) { return Table(grid)->model()->rowCount(); }

// Read through the model and not from the screen, so a row out of view can be asked for as well.
std::string Cell(const vcl::TVirtualGrid* grid, int row, int column) {
  return Text(Table(grid)->model()->index(row, column).data().toString());
}

// The order is written even when no mark is shown, so it means something only if the result is not
// -1.
int SortMark(const vcl::TVirtualGrid* grid, bool& descending) {
  QHeaderView* header = Table(grid)->horizontalHeader();
  descending = header->sortIndicatorOrder() == Qt::DescendingOrder;
  return header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
}

void ScrollToEnd(const vcl::TVirtualGrid* grid) { Table(grid)->scrollToBottom(); }

int ColumnWidth(const vcl::TVirtualGrid* grid, int column) { return Table(grid)->columnWidth(column); }

// The header's own measure of the section, sort indicator included while shown.
int TitleWidthNeeded(const vcl::TVirtualGrid* grid, int column) {
  return Table(grid)->horizontalHeader()->sectionSizeHint(column);
}

// Renders the window into a pixmap that is thrown away: the widgets have to paint, and so fetch
// what is in view, before this returns.
void Draw(const vcl::TForm* form) { Window(form)->grab(); }

bool BusyCursorShown() {
  return QGuiApplication::overrideCursor() != nullptr && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

}  // namespace desktop
