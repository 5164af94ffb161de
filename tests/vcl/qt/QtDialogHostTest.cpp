// The real host, driven by a timer that inspects and answers the modal
// dialog it opened.
#include "vcl/qt/QtDialogHost.h"
#include "vcl/qt/QtHandles.h"

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace vcl;

// Call this before the host's blocking call: the timer fires in the event loop that the modal
// dialog runs. The inspection has to end the dialog itself, since the host's call returns only
// then.
template <class Dialog, class Inspect>
void WhenModal(Inspect inspect) {
  QTimer::singleShot(0, [inspect] {
    // The cast gives null both when no modal window is open and when it is of another kind.
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    inspect(dialog);
  });
}

TEST(QtDialogHost, MessageBoxHasOneOkButtonNoIconAndPlainLines) {
  TQtDialogHost host;
  WhenModal<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), "Caption <b>");
    EXPECT_EQ(box->text(), "line 1\nline 2");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    // Ends the dialog's event loop, which lets the MessageBox call below return.
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(host.MessageBox(nullptr, "line 1\r\nline 2", "Caption <b>", MB_OK), IDOK);
}

// A long message wraps at blanks to the box's width, which is at least what
// its widest word needs (no file name broken) and what the window manager
// needs to show the whole caption, even a short caption over a short text.
// The text can be selected, and Ctrl+C copies the whole box.
TEST(QtDialogHost, MessageBoxWrapsItsTextToItsWidthAndMakesRoomForItsCaption) {
  TQtDialogHost host;
  const std::string path = "\"/tmp/icdconvert-trial/missing/out.txt\"";
  const std::string caption = "Output File " + path + " cannot be created: the folder does not exist.";
  const std::string text = caption + "\r\n\r\nWrapper() of Cwrapper\r\npbRunClick of TfrmMain";
  for (const auto& [shownCaption, shownText] : {std::pair{caption, text}, std::pair{std::string("Convert"), std::string("Finished")}}) {
    SCOPED_TRACE(shownCaption);
    // Structured bindings cannot be captured by name before C++20, hence the copies. Capturing the
    // rest by reference works because MessageBox blocks until the inspection has run, within the
    // same pass of the loop.
    WhenModal<QMessageBox>([&, shownCaption = shownCaption, shownText = shownText](QMessageBox* box) {
      // The caption is measured in bold, as a title bar may draw it, with 100 pixels more for what
      // stands beside it.
      QFont bold = box->font();
      bold.setBold(true);
      EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(QString::fromStdString(shownCaption)) + 100);
      QString plain = QString::fromStdString(shownText);
      plain.replace("\r\n", "\n");
      EXPECT_EQ(box->text(), plain);  // not broken into lines by the program
      // Qt's message box gives its text label this object name. It is an internal name, so a
      // change in Qt would show up at the assertion below.
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      ASSERT_NE(label, nullptr);
      EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
      // The short text does not hold the path, so the width of the path is checked in the first
      // pass only.
      if (shownText.find(path) != std::string::npos) {
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QString::fromStdString(path)));
      }
      QTest::keyClick(box->button(QMessageBox::Ok), Qt::Key_C, Qt::ControlModifier);
      // The copy is the caption, a blank line and the text, with CR LF turned into LF.
      EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(shownCaption) + "\n\n" + plain);
      box->button(QMessageBox::Ok)->click();
    });
    host.MessageBox(nullptr, shownText, shownCaption, MB_OK);
  }
}

// The progress window: up without blocking, modal to the application, its
// bar and text as set; Cancel, Escape and the close button only ask to cancel.
TEST(QtDialogHost, ProgressWindowShowsHowFarAndAsksToCancel) {
  TQtDialogHost host;
  QWidget owner;
  // Each way to cancel gets a window of its own: 0 clicks the button, 1 presses Escape, 2 closes
  // the dialog.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    std::unique_ptr<TProgressWindow> window = host.ShowProgress(HandleOf(&owner), "Convert", "Converting...");
    // Found among the owner's children, which also shows that the handle passed in became the
    // dialog's parent.
    auto* dialog = owner.findChild<QDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->windowTitle(), "Convert");
    auto* bar = dialog->findChild<QProgressBar*>();
    window->SetPosition(40);
    EXPECT_EQ(bar->value(), 40);
    window->SetPosition(-1);
    // A maximum equal to the minimum of 0 is how QProgressBar shows work of unknown length;
    // position -1 asks for that.
    EXPECT_EQ(bar->maximum(), 0);  // a busy bar
    window->SetText("Converting... 1,024 records read");
    EXPECT_EQ(dialog->findChild<QLabel*>()->text(), "Converting... 1,024 records read");

    auto* cancel = dialog->findChild<QPushButton*>();
    EXPECT_FALSE(window->CancelRequested());
    if (way == 0) QTest::mouseClick(cancel, Qt::LeftButton);
    if (way == 1) QTest::keyClick(dialog, Qt::Key_Escape);
    if (way == 2) dialog->close();
    // The request is only noted: the dialog stays up until its owner drops it, and the disabled
    // button shows that the request was taken.
    EXPECT_TRUE(window->CancelRequested());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    // Dropping the window object must delete the dialog at once. One merely hidden or marked for
    // later deletion would still be found among the children, also by the next pass.
    window.reset();
    EXPECT_EQ(owner.findChild<QDialog*>(), nullptr);
  }
}

// A text longer than the window's first width makes it wider, up to a
// limit, and wraps beyond it: every word shows.
TEST(QtDialogHost, ProgressWindowShowsALongTextWhole) {
  TQtDialogHost host;
  QWidget owner;
  const std::string texts[] = {
      "Waiting for \"locked.cvt\", which another program holds locked...",
      "Waiting for \"the registry's settings for the yearly submission of 2024.cvt\", which another program holds "
      "locked..."};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::unique_ptr<TProgressWindow> window = host.ShowProgress(HandleOf(&owner), "Open", text);
    auto* dialog = owner.findChild<QDialog*>();
    ASSERT_NE(dialog, nullptr);
    QLabel* label = dialog->findChild<QLabel*>();
    // Works out the layout now, as no event loop runs here to do it before the sizes are read.
    dialog->layout()->activate();
    // A label too low for its wrapped lines would cut off the last of them.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // Lays the text out in the label's width with ample height. Wrapping cannot shorten a single
    // word, so one wider than the label would make the measured width exceed it.
    EXPECT_LE(label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap,
                                                 label->text()).width(), label->width());
    window.reset();
  }
}

TEST(QtDialogHost, QuestionHasYesAndNoAndReturnsTheAnswer) {
  TQtDialogHost host;
  for (const auto& [button, answer] : {std::pair{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}) {
    WhenModal<QMessageBox>([button = button](QMessageBox* box) {
      EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
      EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
      box->button(button)->click();
    });
    EXPECT_EQ(host.MessageBox(nullptr, "Show it?", "Question", MB_YESNO), answer);
  }
}

TEST(QtDialogHost, SaveDialogGetsTheTranslatedSettings) {
  TQtDialogHost host;
  std::string target = (std::filesystem::temp_directory_path() / "qt-host-new.out").string();
  // A file left from an earlier run would bring up the question about overwriting, a second modal
  // dialog that nothing here answers.
  std::filesystem::remove(target);
  WhenModal<QFileDialog>([target](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Save Output File As");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The option is a negative one: false means that Qt does ask before overwriting, which is what
    // ofOverwritePrompt below calls for.
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->nameFilters(), QStringList{"All Files (*.*) (*)"});
    // The setup passes "*.cvt"; Qt wants the suffix without star and dot.
    EXPECT_EQ(dialog->defaultSuffix(), "cvt");
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(),
              std::filesystem::path(target).parent_path().string());  // the folder asked for
    dialog->selectFile(QString::fromStdString(target));
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const std::string folder = std::filesystem::temp_directory_path().string();
  TFileDialogSetup setup{TFileDialogKind::Save, "All Files (*.*)|*.*", "Save Output File As", "", "*.cvt", {}, folder};
  setup.Options << ofOverwritePrompt;
  std::string chosen = "unchanged";
  EXPECT_TRUE(host.ExecuteFileDialog(nullptr, setup, chosen));
  // The name already has a suffix, so the default "cvt" is not added to it.
  EXPECT_EQ(std::filesystem::path(chosen).filename(), "qt-host-new.out");
}

TEST(QtDialogHost, OpenDialogThatMustFindItsFileAndIsCancelled) {
  TQtDialogHost host;
  WhenModal<QFileDialog>([](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->reject();
  });
  TFileDialogSetup setup{TFileDialogKind::Open, "All Files (*.*)|*.*", "Select Input File", "", "", {}, ""};
  setup.Options << ofFileMustExist;
  // A start value that is not empty makes it visible if a cancelled dialog cleared or replaced the
  // caller's string.
  std::string chosen = "unchanged";
  EXPECT_FALSE(host.ExecuteFileDialog(nullptr, setup, chosen));
  EXPECT_EQ(chosen, "unchanged");
}

}  // namespace
