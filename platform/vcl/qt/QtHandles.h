// The Qt side of the layer's opaque handles: a control's handle is its
// QWidget, a form's is its QMainWindow. For the Qt backend and Qt-only tests.
#pragma once

#include <string>

#include <QString>

#include "vcl/Controls.h"

class QAction;
class QWidget;

namespace vcl {

class TMenuItem;

inline QWidget* QtWidget(TWindowHandle handle) { return reinterpret_cast<QWidget*>(handle); }
inline QWidget* QtWidget(const TControl* control) { return QtWidget(control->Handle()); }
inline TWindowHandle HandleOf(QWidget* widget) { return reinterpret_cast<TWindowHandle>(widget); }

// The action that stands for a menu item in its menu.
QAction* QtAction(const TMenuItem& item);

inline QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

}  // namespace vcl
