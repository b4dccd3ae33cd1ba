#pragma once
#include "platform/base/WinTypes.h"

// The Windows locale id of the user's locale (LC_ALL, LC_MESSAGES, LANG):
// zh_CN gives 2052, zh_TW 1028, everything else its language's id or 1033.
LCID GetUserDefaultLCID();
