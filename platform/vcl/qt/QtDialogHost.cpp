#include "QtDialogHost.h"

#include <algorithm>

#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>

#include "vcl/FileFilter.h"
#include "vcl/TextWrap.h"
#include "vcl/qt/QtHandles.h"
#include "vcl/qt/QtProgressWindow.h"

namespace vcl {
namespace {

// Windows texts separate lines with CR LF; Qt wants LF alone.
QString DisplayText(const std::string& text) {
  QString shown = FromUtf8(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

// A message's lines are wrapped at blanks to about this width (device
// independent pixels), or wider for a word that needs more.
constexpr int kComfortableWidth = 600;
// What a box needs beside its text (margins, an icon).
constexpr int kBoxRoom = 120;

QScreen* ScreenOf(const QWidget* widget) {
  return widget != nullptr && widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
}

// The widest a QMessageBox lets itself be: beyond it, it wraps its text
// anywhere, even inside words. (Qt's own rule: the screen's width up to 1024
// pixels, else that width less 480, at most 1000.)
int WidestBox(const QWidget* owner) {
  const QScreen* screen = ScreenOf(owner);
  const int width = screen != nullptr ? screen->availableGeometry().width() : 1024;
  return width <= 1024 ? width : std::min(width - 480, 1000);
}

// What a title bar needs beside its caption: the window icon, the close
// button and the margins, as window managers draw them at 96 dpi.
constexpr int kTitleBarRoom = 120;

// Widens the box so that the window manager can show its whole caption: at
// least the caption's width (in a bold font, as title bars usually are) plus
// the title bar's room, but never wider than the screen. QMessageBox sizes
// itself from its own contents, so the width goes in as a spacer.
void MakeRoomForCaption(QMessageBox& box) {
  QFont titleFont = box.font();
  titleFont.setBold(true);
  const int wanted = std::min(QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom,
                              WidestBox(box.parentWidget()) - 40);
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// The box wraps its text at blanks to the width of the box: at least the
// width its widest word needs, so that no file name is broken.
void WrapToTheBox(QMessageBox& box, const QString& text) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return;
  const QFontMetrics metrics(label->font());
  const int widest = WidestBox(box.parentWidget()) - kBoxRoom;
  const int width = WrapWidth(
      ToUtf8(text), [&](std::string_view piece) { return metrics.horizontalAdvance(FromUtf8(std::string(piece))); },
      kComfortableWidth, widest);
  label->setWordWrap(true);
  label->setMinimumWidth(width);
}

// Ctrl+C copies what is selected of the text, or with nothing selected the
// whole box: its caption and its text.
class CopyKeys : public QObject {
 public:
  CopyKeys(QMessageBox& box, QString whole) : QObject(&box), whole_(std::move(whole)) {
    label_ = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    box.installEventFilter(this);
    if (label_ != nullptr) label_->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
      return false;
    const bool selected = label_ != nullptr && label_->hasSelectedText();
    QGuiApplication::clipboard()->setText(selected ? label_->selectedText() : whole_);
    return true;
  }

 private:
  QString whole_;
  QLabel* label_ = nullptr;
};

QStringList NameFilters(const std::string& filter) {
  QStringList filters;
  for (const TFilterEntry& entry : ParseFilter(filter)) filters << FromUtf8(QtNameFilter(entry));
  return filters;
}

void Configure(QFileDialog& dialog, const TFileDialogSetup& setup) {
  bool open = setup.Kind == TFileDialogKind::Open;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open && setup.Options.Contains(ofFileMustExist) ? QFileDialog::ExistingFile
                                                                     : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !setup.Options.Contains(ofOverwritePrompt));
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setWindowTitle(FromUtf8(setup.Title));
  QStringList filters = NameFilters(setup.Filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(FromUtf8(DefaultSuffix(setup.DefaultExt)));
  if (!setup.InitialDir.empty()) dialog.setDirectory(FromUtf8(setup.InitialDir));
  dialog.selectFile(FromUtf8(setup.FileName));
}

}  // namespace

int TQtDialogHost::MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                              int flags) {
  QMessageBox::Icon icon = (flags & MB_ICONSTOP) != 0 ? QMessageBox::Critical : QMessageBox::NoIcon;
  const bool question = (flags & MB_YESNO) == MB_YESNO;
  const QString shown = DisplayText(text);
  QMessageBox box(icon, DisplayText(caption), shown, question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                  QtWidget(owner));
  box.setTextFormat(Qt::PlainText);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  WrapToTheBox(box, shown);
  MakeRoomForCaption(box);
  CopyKeys copy(box, DisplayText(caption) + QStringLiteral("\n\n") + shown);
  const int answer = box.exec();
  if (!question) return IDOK;
  return answer == QMessageBox::Yes ? IDYES : IDNO;
}

bool TQtDialogHost::ExecuteFileDialog(TWindowHandle owner, const TFileDialogSetup& setup,
                                      std::string& chosen) {
  QFileDialog dialog(QtWidget(owner));
  Configure(dialog, setup);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = ToUtf8(dialog.selectedFiles().first());
  return true;
}

std::unique_ptr<TProgressWindow> TQtDialogHost::ShowProgress(TWindowHandle owner, const std::string& caption,
                                                             const std::string& text) {
  return ShowQtProgressWindow(QtWidget(owner), caption, text);
}

}  // namespace vcl
