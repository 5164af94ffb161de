// Runs an action that must raise a ZdException and returns a copy of it (the
// ZdException part only), so that a test can check message and call path.
#pragma once

#include <gtest/gtest.h>

#include "ZdException.h"

template <class Action>
ZdException Raised(Action action) {
  try {
    action();
  } catch (ZdException& error) {
    return error;
  }
  ADD_FAILURE() << "no ZdException was raised";
  return ZdException(nullptr, nullptr, 0);
}
