// Starts the application object (and with it Qt's GUI application, on the
// platform named by QT_QPA_PLATFORM, "offscreen" under ctest) before the
// first test and takes it down after the last.
#include <cstdlib>

#include <gtest/gtest.h>

#include "vcl/Application.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display needed, also outside ctest
    vcl::Application->Initialize(argc_, argv_);
  }
  void TearDown() override { vcl::Application->Finalize(); }

 private:
  char name_[16] = "icdconvert-test";
  char* argv_[2] = {name_, nullptr};
  int argc_ = 1;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
