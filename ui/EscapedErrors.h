// The application's display of an exception that escaped a window handler.
// The library's and the tool's own errors show their message, then their
// call path; anything else shows its standard text.
#pragma once

#include <exception>
#include <string>

#include "vcl/Classes.h"

std::string EscapedErrorText(std::exception_ptr error);

// Fits Application->OnException: shows EscapedErrorText with the standard
// display of escaped exceptions.
void ShowEscapedException(vcl::TObject* Sender, std::exception_ptr error);
