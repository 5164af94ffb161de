// Everything a form of this program is written against, in one include.
#pragma once

#include "Application.h"
#include "Classes.h"
#include "DialogHost.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Grids.h"
#include "Menus.h"
#include "Screen.h"
#include "StdCtrls.h"
#include "SysUtils.h"
