// The window against its layout table: every control where it belongs, with
// its caption, and the tab order and start state users rely on.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

#include "FormFixture.h"
#include "ZdStartup.h"

namespace {

constexpr int kAuto = -1;  // labels size themselves to their caption

struct Placed {
  const char* name;
  const char* parent;  // "" for the window itself
  const char* caption;
  int left, top, width, height;
};

const Placed kLayout[] = {
    {"GroupBox1", "", "Input File Information", 10, 3, 500, 180},
    {"GroupBox2", "", "Output File Information", 10, 172, 500, 261},
    {"GroupBox3", "", "Report File Information", 10, 424, 500, 51},
    {"pbRun", "", "Run", 150, 489, 75, 25},
    {"pbCancel", "", "Cancel", 300, 489, 75, 25},
    {"cbSkip", "", "Only recode if ICD-0-3 Histology field is blank filled", 38, 248, 275, 17},
    {"Label1", "GroupBox1", "Input File Name:", 10, 30, kAuto, kAuto},
    {"ebInputFile", "GroupBox1", "", 100, 20, 300, 21},
    {"pbInputBrowse", "GroupBox1", "Browse...", 410, 18, 75, 25},
    {"Label2", "GroupBox1", "ICD-O-2 Topology Start Column (4 characters):", 30, 57, kAuto, kAuto},
    {"ebSiteCol", "GroupBox1", "", 260, 50, 50, 21},
    {"Label3", "GroupBox1", "ICD-O-2 Histology Start Column (4 characters):", 30, 87, kAuto, kAuto},
    {"ebHistCol", "GroupBox1", "", 260, 80, 50, 21},
    {"Label4", "GroupBox1", "ICD-O-2 Behavior Column (1 character):", 30, 117, kAuto, kAuto},
    {"ebBehCol", "GroupBox1", "", 260, 110, 50, 21},
    {"Label5", "GroupBox1", "Length of Input Record:", 30, 147, kAuto, kAuto},
    {"ebInLength", "GroupBox1", "", 260, 140, 50, 21},
    {"Label6", "GroupBox2", "Output File Name:", 10, 30, kAuto, kAuto},
    {"ebOutputFile", "GroupBox2", "", 100, 20, 300, 21},
    {"pbOutputBrowse", "GroupBox2", "Browse...", 410, 18, 75, 25},
    {"Label7", "GroupBox2", "ICD-O-3 Histology Start Column (4 characters):", 30, 57, kAuto, kAuto},
    {"ebICD3HistCol", "GroupBox2", "", 260, 50, 50, 21},
    {"Label8", "GroupBox2", "ICD-O-3 Behavior Column (1 character):", 30, 111, kAuto, kAuto},
    {"ebICD3BehCol", "GroupBox2", "", 260, 104, 50, 21},
    {"Label13", "GroupBox2", "ICD-O-3 Conversion Flag  Column (1 character)::", 30, 141, kAuto, kAuto},
    {"Label14", "GroupBox2", "Optional - use 0 or blank if not desired.", 42, 155, kAuto, kAuto},
    {"ebConversion", "GroupBox2", "", 260, 134, 50, 21},
    {"Label9", "GroupBox2", "Conversion Flags Start Column (4 characters):", 30, 181, kAuto, kAuto},
    {"Label12", "GroupBox2", "Optional - use 0 or blank if not desired.", 42, 195, kAuto, kAuto},
    {"ebFlagsCol", "GroupBox2", "", 260, 174, 50, 21},
    {"Label10", "GroupBox2", "Length of Output Record:", 30, 226, kAuto, kAuto},
    {"ebOutLength", "GroupBox2", "", 260, 219, 53, 21},
    {"Label11", "GroupBox3", "Report File Name:", 10, 25, kAuto, kAuto},
    {"ebReportFile", "GroupBox3", "", 100, 21, 300, 21},
    {"pbReportBrowse", "GroupBox3", "Browse...", 410, 18, 75, 25},
};

QString CaptionOf(QWidget* w) {
  if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();  // edit boxes start empty
  return "<unknown kind>";
}

TEST_F(FormTest, EveryControlSitsWhereTheLayoutPutsIt) {
  for (const Placed& p : kLayout) {
    SCOPED_TRACE(p.name);
    QWidget* w = Widget(p.name);
    ASSERT_NE(w, nullptr);
    QWidget* parent = *p.parent ? Widget(p.parent) : form->ClientWidget();
    EXPECT_EQ(w->parentWidget(), parent);
    EXPECT_EQ(CaptionOf(w).toStdString(), p.caption);
    EXPECT_EQ(w->pos(), QPoint(p.left, p.top));
    if (p.width != kAuto) EXPECT_EQ(w->size(), QSize(p.width, p.height));
    else EXPECT_GE(w->width(), w->sizeHint().width());  // the whole caption shows
    EXPECT_TRUE(w->isVisibleTo(form->Window()));
  }
}

TEST_F(FormTest, EveryCaptionShowsWhole) {
  for (QLabel* label : form->Window()->findChildren<QLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    QRect text(label->pos(), label->sizeHint());
    for (QWidget* control : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (qobject_cast<QLabel*>(control)) continue;
      EXPECT_FALSE(control->geometry().intersects(text)) << control->objectName().toStdString();
    }
  }
  auto* skip = qobject_cast<QCheckBox*>(form->cbSkip->Widget());
  EXPECT_LE(skip->sizeHint().width(), skip->width());
  for (QPushButton* button : form->Window()->findChildren<QPushButton*>())
    EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width());
}

TEST_F(FormTest, TabOrderCountsWithinEachParent) {
  std::vector<std::string> chain;
  QWidget* window = form->Window();
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
      chain.push_back(w->objectName().toStdString());
  EXPECT_EQ(chain, (std::vector<std::string>{
                       "ebInputFile", "pbInputBrowse", "ebSiteCol", "ebHistCol", "ebBehCol", "ebInLength",
                       "ebOutputFile", "pbOutputBrowse", "ebICD3HistCol", "ebICD3BehCol", "ebFlagsCol",
                       "ebOutLength", "ebConversion",  // last in its box, though it stands higher
                       "ebReportFile", "pbReportBrowse", "pbRun", "pbCancel", "cbSkip"}));
}

TEST_F(FormTest, WindowStartsEmptyFixedAndCentred) {
  EXPECT_NE(gFormatLib, nullptr);  // creating the window started the library
  QMainWindow* window = form->Window();
  EXPECT_EQ(window->windowTitle(), "ICD-O-2 to ICD-O-3 File Conversion");
  EXPECT_EQ(form->ClientWidget()->size(), QSize(521, 520));
  for (QLineEdit* edit : window->findChildren<QLineEdit*>()) EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_EQ(window->findChildren<QLineEdit*>().size(), 12);
  EXPECT_FALSE(form->cbSkip->Checked());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  int pixels = form->ebSiteCol->Widget()->font().pixelSize();  // 8 points, smaller if captions need it
  EXPECT_LE(pixels, 11);
  EXPECT_GE(pixels, 8);

  form->Show();
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  QPoint screenCentre = window->screen()->availableGeometry().center();
  // Centred before the frame is known, so within a frame's thickness.
  EXPECT_LE((window->frameGeometry().center() - screenCentre).manhattanLength(), 10);
  EXPECT_EQ(window->focusWidget(), form->ebInputFile->Widget());
}

// The File menu comes first with its five commands; the Review menu is added after it.
TEST_F(FormTest, FileMenuHoldsItsFiveCommandsInOrder) {
  QList<QAction*> bar = form->MenuBar()->actions();
  ASSERT_EQ(bar.size(), 2);
  EXPECT_EQ(bar[0]->text(), "File");
  QStringList items;
  for (QAction* item : bar[0]->menu()->actions()) items << item->text();
  EXPECT_EQ(items, (QStringList{"Clear", "Open...", "Save", "Save As...", "Exit"}));
  EXPECT_EQ(bar[1]->text(), "Review");
  ASSERT_EQ(bar[1]->menu()->actions().size(), 1);
  EXPECT_EQ(bar[1]->menu()->actions()[0]->text(), "Records for Review...");
}

TEST_F(FormTest, CancelAndExitCloseTheWindow) {
  std::function<void()> closers[] = {
      [&] { QTest::mouseClick(form->pbCancel->Widget(), Qt::LeftButton); },
      [&] { form->Exit->Action()->trigger(); },
  };
  for (auto& close : closers) {
    ZdStartup();
    form->Show();
    ASSERT_TRUE(form->Window()->isVisible());
    close();
    EXPECT_FALSE(form->Window()->isVisible());
    EXPECT_EQ(gFormatLib, nullptr);  // the library was shut down
    EXPECT_EQ(gFlagTypeRegistry, nullptr);
  }
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
