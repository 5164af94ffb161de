// Starts the application object (and with it the backend's window system)
// before the first test and takes it down after the last.
#include <gtest/gtest.h>

#include "Desktop.h"
#include "vcl/Application.h"

namespace {

class VclEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    desktop::Prepare();
    vcl::Application->Initialize(argc_, argv_);
  }
  void TearDown() override { vcl::Application->Finalize(); }

 private:
  char name_[16] = "icdconvert-test";
  char* argv_[2] = {name_, nullptr};
  int argc_ = 1;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new VclEnvironment);

}  // namespace
