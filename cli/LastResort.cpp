/*
 * RunGuarded passes the program's own status through; its catch-all handler has WhatEscaped
 * rethrow the exception so that its type selects the message.
 */
#include "cli/LastResort.h"

#include <cstdio>
#include <exception>
#include <string>

#include "ZdException.h"
#include "engine/ICDException.h"
#include "platform/text/ConsoleOutput.h"
#include "cli/Version.h"

namespace {

std::string WhatEscaped() {
  try {
    // Rethrows the exception being handled, so this may only be called from a handler; otherwise
    // std::terminate runs.
    throw;
  } catch (const ICDException& error) {
    return error.GetMessage();
  } catch (const ZdException& error) {
    return error.GetMessage();
  } catch (const std::exception& error) {
    return std::string("unexpected error: ") + error.what();
  } catch (...) {
    return "unexpected error of an unknown kind";
  }
}

}  // namespace

int RunGuarded(const std::function<int()>& program) {
  try {
    return program();
  } catch (...) {
    Print(stderr, "%s: %s\n", ICD_PROGRAM_NAME, WhatEscaped().c_str());
    return 1;
  }
}
