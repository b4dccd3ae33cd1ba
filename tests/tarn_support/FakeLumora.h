#pragma once
// The console's exports as Tarn's tests see them: every call is recorded as one
// line ("InitLumora L T R B SHOW", "ShowLumora SHOW", "ReloginLumora",
// "UninitLumora", or "UninitLumora after its parent" when its window went first); InitLumora also remembers its parent and, like the console,
// puts a child window of its own at the rectangle (a plain one saying "console").
// UI thread only.
#include "platform/base/WinTypes.h"

#include <string>

// The calls since the last reset, in order.
std::string FakeLumoraCalls();
void ResetFakeLumora();
HWND FakeLumoraParent();
