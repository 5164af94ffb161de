// Qt's progress window (see TProgressWindow): a small dialog with one line of
// text, a QProgressBar that shows the share done ("43%") and a Cancel button, shown without blocking and modal to the
// application. Escape and the close button ask to cancel as Cancel does; none
// of them closes the window, which goes when the object is destroyed.
#pragma once

#include <memory>
#include <string>

#include "vcl/DialogHost.h"

class QWidget;

namespace vcl {

std::unique_ptr<TProgressWindow> ShowQtProgressWindow(QWidget* owner, const std::string& caption,
                                                      const std::string& text);

}  // namespace vcl
