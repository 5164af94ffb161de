// How the window shows an error: the text of its box holds the message in
// full, then the call path (which support staff read). The same text serves
// the boxes of the window's handlers and the application's display of an
// exception that escaped a handler; an exception of another kind shows its
// standard text.
#pragma once

#include <exception>
#include <string>

#include "vcl/Classes.h"

// The message, a blank line, then the call path (nothing more when the call
// path is empty). Lines are separated by CR LF.
std::string MessageThenCallPath(const char* message, const char* callPath);

std::string EscapedErrorText(std::exception_ptr error);

// Fits Application->OnException: shows EscapedErrorText with the standard
// display of escaped exceptions.
void ShowEscapedException(vcl::TObject* Sender, std::exception_ptr error);
