/*
 * Checks how the application object deals with message boxes, exceptions that escape event
 * handlers, and the busy cursor. A fixture makes its form the main form and drives it through
 * simulated clicks and typing, while a fake dialog host records each box instead of showing it.
 * Handlers throw on purpose, and the tests then read the recorded boxes and the form's state.
 */
#include "vcl/Application.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "Desktop.h"
#include "FakeDialogHost.h"
#include "vcl/Vcl.h"

namespace {

using namespace vcl;

struct ButtonForm : TForm {
  ButtonForm() : TForm(nullptr) {
    button = new TButton(this);
    button->Parent = this;
    edit = new TEdit(this);
    edit->Parent = this;
  }
  TButton* button;
  TEdit* edit;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Application->MainForm = &form; }
  // Application outlives each test, so the pointer to this fixture's form, the handler and the
  // title are reset before the form is destroyed.
  void TearDown() override {
    Application->MainForm = nullptr;
    Application->OnException = nullptr;
    Application->Title.clear();
  }
  void Click() { desktop::Click(form.button); }

  // Declared before the form, so the host is installed first and removed only after the form is
  // gone.
  FakeDialogHost host;
  ButtonForm form;
};

TEST_F(ApplicationTest, MessageBoxIsOwnedByTheMainForm) {
  EXPECT_EQ(Application->MessageBox("text", "caption", MB_OK), IDOK);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].owner, form.Handle());
  EXPECT_EQ(host.messages[0].text, "text");
  EXPECT_EQ(host.messages[0].caption, "caption");
  EXPECT_EQ(host.messages[0].flags, MB_OK);
}

TEST_F(ApplicationTest, EscapedExceptionsGoToTheStandardDisplayAndTheFormCarriesOn) {
  Application->Title = "Tool";
  int clicks = 0;
  // Click 1 throws a std::exception, click 2 an int, which has no message to show, and click 3
  // only counts: three clicks, two boxes.
  form.button->OnClick = [&](TObject*) {
    if (++clicks == 1) throw std::runtime_error("boom");
    if (clicks == 2) throw 42;
  };
  Click();
  Click();
  Click();
  EXPECT_EQ(clicks, 3);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.Boxes()[0], std::make_pair(std::string("boom"), std::string("Tool")));
  EXPECT_EQ(host.Boxes()[1].first, "Unknown exception");
  EXPECT_EQ(host.messages[0].flags, MB_OK | MB_ICONSTOP);
}

TEST_F(ApplicationTest, OnExceptionReplacesTheStandardDisplay) {
  TObject* sender = nullptr;
  std::string seen;
  Application->OnException = [&](TObject* s, std::exception_ptr e) {
    sender = s;
    seen = DescribeException(e);
  };
  form.button->OnClick = [](TObject*) { throw std::logic_error("inner"); };
  Click();
  EXPECT_EQ(sender, form.button);
  EXPECT_EQ(seen, "inner");
  EXPECT_TRUE(host.messages.empty());

  // A handler that itself throws falls back to the standard display; the earlier click left no
  // box, so exactly one is expected.
  Application->OnException = [](TObject*, std::exception_ptr) { throw std::runtime_error("handler failed"); };
  Click();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "handler failed");
}

TEST_F(ApplicationTest, KeyPressHandlerThatThrowsDiscardsTheKey) {
  form.edit->OnKeyPress = [](TObject*, char& key) {
    if (key == '!') throw std::runtime_error("bad key");
  };
  // The throw on '!' drops that key alone: 'a' and 'b' still arrive, giving "ab" and one box.
  desktop::Type(form.edit, "a!b");
  EXPECT_EQ(form.edit->Text(), "ab");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "bad key");
}

TEST(Screen, HourGlassIsShownUntilTheDefaultCursorReturns) {
  EXPECT_FALSE(desktop::BusyCursorShown());
  Screen->Cursor = crHourGlass;
  EXPECT_TRUE(desktop::BusyCursorShown());
  Screen->Cursor = crHourGlass;  // setting it again stacks nothing
  Screen->Cursor = crDefault;
  EXPECT_FALSE(desktop::BusyCursorShown());
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

}  // namespace
