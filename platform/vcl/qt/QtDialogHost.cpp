#include "QtDialogHost.h"

#include <algorithm>

#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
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

// Message texts are broken into lines of this many characters at most.
constexpr std::size_t kMessageColumns = 72;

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
  int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
  if (QScreen* screen = QGuiApplication::primaryScreen())
    wanted = std::min(wanted, screen->availableGeometry().width() - 40);
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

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
  dialog.selectFile(FromUtf8(setup.FileName));
}

}  // namespace

int TQtDialogHost::MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                              int flags) {
  QMessageBox::Icon icon = (flags & MB_ICONSTOP) != 0 ? QMessageBox::Critical : QMessageBox::NoIcon;
  const bool question = (flags & MB_YESNO) == MB_YESNO;
  QMessageBox box(icon, DisplayText(caption), DisplayText(WrapText(text, kMessageColumns)),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, QtWidget(owner));
  box.setTextFormat(Qt::PlainText);
  MakeRoomForCaption(box);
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
