/*
 * Finds out what kind of exception it was given by rethrowing it, then passes the matching text to
 * the application's error display.
 */
#include "EscapedErrors.h"

#include "ZdException.h"
#include "engine/ICDException.h"
#include "vcl/Application.h"

std::string MessageThenCallPath(const char* message, const char* callPath) {
  std::string text = message;
  // Neither pointer may be null: message initialises a std::string and callPath is dereferenced
  // here.
  if (*callPath != '\0') text.append("\r\n\r\n").append(callPath);
  return text;
}

std::string EscapedErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ZdException& x) {
    return MessageThenCallPath(x.GetMessage(), x.GetCallPath());
  } catch (const ICDException& x) {
    return MessageThenCallPath(x.GetMessage(), x.GetCallPath());
  } catch (...) {
    return vcl::DescribeException(error);
  }
}

void ShowEscapedException(vcl::TObject*, std::exception_ptr error) {
  vcl::Application->ShowException(EscapedErrorText(error));
}
