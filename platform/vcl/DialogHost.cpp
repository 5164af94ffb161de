#include "DialogHost.h"

#include "QtDialogHost.h"

namespace vcl {
namespace {

TDialogHost* installed = nullptr;

}  // namespace

TDialogHost& DialogHost() {
  static TQtDialogHost qtHost;
  return installed != nullptr ? *installed : qtHost;
}

void SetDialogHost(TDialogHost* host) { installed = host; }

}  // namespace vcl
