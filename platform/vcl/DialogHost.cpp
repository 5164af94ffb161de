/*
 * Chooses who answers dialogs, afresh on each call, so a newly installed host takes effect at
 * once.
 */
#include "DialogHost.h"

#include "Native.h"

namespace vcl {
namespace {

TDialogHost* installed = nullptr;

}  // namespace

TDialogHost& DialogHost() { return installed != nullptr ? *installed : native::DialogHost(); }

void SetDialogHost(TDialogHost* host) { installed = host; }

}  // namespace vcl
