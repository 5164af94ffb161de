/*
 * Shows message boxes and file dialogs as modal Qt dialogs. Windows-style flags, filters and line
 * ends are translated on the way in, and Qt's answer is turned back into a Windows-style result on
 * the way out. Each call builds its dialog on the stack and blocks until it is closed, so nothing
 * is kept between calls.
 */
#include "QtDialogHost.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "FileFilter.h"

namespace vcl {
namespace {

QString FromText(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Windows texts separate lines with CR LF; Qt wants LF alone.
QString DisplayText(const std::string& text) {
  QString shown = FromText(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

QStringList NameFilters(const std::string& filter) {
  QStringList filters;
  for (const TFilterEntry& entry : ParseFilter(filter)) filters << FromText(QtNameFilter(entry));
  return filters;
}

void Configure(QFileDialog& dialog, const TFileDialogSetup& setup) {
  bool open = setup.Kind == TFileDialogKind::Open;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // A save dialog takes AnyFile whatever the options say, since the file to be written may not
  // exist yet.
  dialog.setFileMode(open && setup.Options.Contains(ofFileMustExist) ? QFileDialog::ExistingFile
                                                                     : QFileDialog::AnyFile);
  // Qt's option is the negative one, hence the "!": without ofOverwritePrompt an existing file is
  // accepted unasked.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !setup.Options.Contains(ofOverwritePrompt));
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setWindowTitle(FromText(setup.Title));
  QStringList filters = NameFilters(setup.Filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(FromText(DefaultSuffix(setup.DefaultExt)));
  dialog.selectFile(FromText(setup.FileName));
}

}  // namespace

int TQtDialogHost::MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                              int flags) {
  QMessageBox::Icon icon = (flags & MB_ICONSTOP) != 0 ? QMessageBox::Critical : QMessageBox::NoIcon;
  const bool question = (flags & MB_YESNO) == MB_YESNO;
  QMessageBox box(icon, DisplayText(caption), DisplayText(text),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
  // Left to itself, Qt would guess the format and could render a text that looks like HTML as
  // markup.
  box.setTextFormat(Qt::PlainText);
  const int answer = box.exec();
  if (!question) return IDOK;
  // Whatever is not a plain Yes counts as No.
  return answer == QMessageBox::Yes ? IDYES : IDNO;
}

bool TQtDialogHost::ExecuteFileDialog(QWidget* owner, const TFileDialogSetup& setup,
                                      std::string& chosen) {
  QFileDialog dialog(owner);
  Configure(dialog, setup);
  // On a cancelled dialog `chosen` keeps what the caller had in it.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = dialog.selectedFiles().first().toStdString();
  return true;
}

}  // namespace vcl
