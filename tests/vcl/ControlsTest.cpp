#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "vcl/Vcl.h"

namespace {

using namespace vcl;

// Controls created in one order, with tab orders that say another.
struct SampleForm : TForm {
  SampleForm() : TForm(nullptr) {
    Caption = "Sample";
    SetClientSize(200, 150);
    box = Place<TGroupBox>(this, "box", 1);
    box->SetBounds(5, 5, 190, 100);
    second = Place<TEdit>(box, "second", 1);
    first = Place<TEdit>(box, "first", 0);
    label = new TLabel(this);
    label->Parent = box;
    label->Caption = "A label";
    button = Place<TButton>(this, "button", 0);
    last = Place<TCheckBox>(this, "last", 2);
  }
  template <class C>
  C* Place(TWinControl* parent, const char* name, int tabOrder) {
    C* control = new C(this);
    control->Parent = parent;
    control->Name = name;
    control->TabOrder = tabOrder;
    return control;
  }
  TGroupBox* box;
  TEdit *first, *second;
  TLabel* label;
  TButton* button;
  TCheckBox* last;
};

std::vector<std::string> FocusChain(QWidget* window) {
  std::vector<std::string> names;
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window))
      names.push_back(w->objectName().toStdString());
  return names;
}

TEST(Controls, TabOrderCountsWithinEachParent) {
  SampleForm form;
  EXPECT_EQ(FocusChain(form.Window()),
            (std::vector<std::string>{"button", "first", "second", "last"}));
  form.first->TabOrder = 5;  // a later change rebuilds the chain
  EXPECT_EQ(FocusChain(form.Window()),
            (std::vector<std::string>{"button", "second", "first", "last"}));
}

TEST(Controls, ChildrenSitAtTheirBoundsInsideTheirParent) {
  SampleForm form;
  form.first->SetBounds(10, 20, 30, 21);
  EXPECT_EQ(form.first->Widget()->parentWidget(), form.box->Widget());
  EXPECT_EQ(form.first->Widget()->geometry(), QRect(10, 20, 30, 21));
  EXPECT_EQ(form.label->Caption(), "A label");
  EXPECT_GE(form.label->Widget()->width(), form.label->Widget()->sizeHint().width());
}

TEST(Form, FixedClientAreaNoMaximizeCaption) {
  SampleForm form;
  form.Show();
  QMainWindow* window = form.Window();
  EXPECT_EQ(window->windowTitle(), "Sample");
  EXPECT_EQ(form.ClientWidget()->size(), QSize(200, 150));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->focusWidget(), form.button->Widget());  // the first tab stop
  form.Close();
  EXPECT_FALSE(window->isVisible());
}

TEST(Form, FontFallsBackToTheDesktopSansSerif) {
  SampleForm form;
  form.SetFont("No Such Font Family", 11);
  EXPECT_EQ(form.first->Widget()->font().pixelSize(), 11);
  EXPECT_NE(form.first->Widget()->font().family(), "No Such Font Family");
}

TEST(Edit, KeyPressMayPassReplaceOrDiscardEachCharacter) {
  SampleForm form;
  std::string offered;
  form.first->OnKeyPress = [&](TObject* sender, char& key) {
    EXPECT_EQ(sender, form.first);
    offered += key;
    if (key == 'x') key = 0;
    if (key == 'a') key = 'b';
  };
  QWidget* edit = form.first->Widget();
  QTest::keyClicks(edit, "axc1x");
  EXPECT_EQ(form.first->Text(), "bc1");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(form.first->Text(), "bc");
  QTest::keyClick(edit, Qt::Key_Left);    // types nothing: not offered
  QTest::keyClick(edit, Qt::Key_Delete);  // types nothing: not offered
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(offered, std::string("axc1x\b\x16"));
  EXPECT_EQ(form.first->Text(), "b");
}

TEST(Edit, WithoutHandlerEveryCharacterIsTyped) {
  SampleForm form;
  QTest::keyClicks(form.second->Widget(), "a-b .c");
  EXPECT_EQ(form.second->Text(), "a-b .c");
  form.second->Text = "set";
  EXPECT_EQ(static_cast<QLineEdit*>(form.second->Widget())->text(), "set");
}

TEST(CheckBox, CheckedAndCaption) {
  SampleForm form;
  EXPECT_FALSE(form.last->Checked());
  form.last->Checked = true;
  form.last->Caption = "Option";
  EXPECT_TRUE(form.last->Checked());
  EXPECT_EQ(form.last->Caption(), "Option");
}

TEST(Menu, ItemsFormTheMenuBarAndRunTheirHandlers) {
  SampleForm form;
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(&form);
  file->Caption = "File";
  auto* exit = new TMenuItem(&form);
  exit->Caption = "Exit";
  menu->Items->Add(file);
  file->Add(exit);
  int clicks = 0;
  exit->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, exit);
    ++clicks;
  };
  ASSERT_EQ(form.MenuBar()->actions().size(), 1);
  QAction* fileAction = form.MenuBar()->actions().front();
  EXPECT_EQ(fileAction->text(), "File");
  ASSERT_NE(fileAction->menu(), nullptr);
  ASSERT_EQ(fileAction->menu()->actions().size(), 1);
  fileAction->menu()->actions().front()->trigger();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
