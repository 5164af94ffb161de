// HourGlass: shows the busy cursor for its lifetime, whichever way the work
// it watches over ends, and then the cursor that was there before.
#pragma once

#include "vcl/Screen.h"

class HourGlass {
 public:
  HourGlass() : before_(vcl::Screen->Cursor) { vcl::Screen->Cursor = vcl::crHourGlass; }
  ~HourGlass() { vcl::Screen->Cursor = before_; }
  HourGlass(const HourGlass&) = delete;
  HourGlass& operator=(const HourGlass&) = delete;

 private:
  vcl::TCursor before_;
};
