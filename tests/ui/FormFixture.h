// A fresh conversion window per test, with a dialog host that answers every
// box and dialog and records what was shown.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ConvertForm.h"
#include "Desktop.h"
#include "FakeDialogHost.h"

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TfrmConvert>(nullptr);
    vcl::Application->MainForm = form.get();
  }
  void TearDown() override {
    vcl::Application->MainForm = nullptr;
    form.reset();
  }

  FakeDialogHost host;
  std::unique_ptr<TfrmConvert> form;
};
