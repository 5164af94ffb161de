#include "QtDialogHost.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "vcl/FileFilter.h"
#include "vcl/qt/QtHandles.h"

namespace vcl {
namespace {

// Windows texts separate lines with CR LF; Qt wants LF alone.
QString DisplayText(const std::string& text) {
  QString shown = FromUtf8(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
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
  QMessageBox box(icon, DisplayText(caption), DisplayText(text),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, QtWidget(owner));
  box.setTextFormat(Qt::PlainText);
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

}  // namespace vcl
