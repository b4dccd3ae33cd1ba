#pragma once
// The console's entry points for its host program: plain C names, exported with
// default visibility. All four are called on the host's UI thread, which then runs
// the console's messages. `parent` is the host window whose client area receives
// the console; the rectangle is in its client coordinates.
#include "platform/base/WinTypes.h"

#define LUMORA_EXPORT __attribute__((visibility("default")))

extern "C" {
// Replaces any earlier console window by a new child of `parent` at the rectangle,
// which checks the stored zone log-in and connects. A window that cannot be made
// is reported by a message box; the later calls then do nothing.
LUMORA_EXPORT void InitLumora(int left, int top, int right, int bottom, bool show, HWND parent);
// Shows or hides the console window; its connection stays.
LUMORA_EXPORT void ShowLumora(bool show);
// Reloads the settings, checks the zone log-in again and reconnects.
LUMORA_EXPORT void ReloginLumora();
// Destroys the console window.
LUMORA_EXPORT void UninitLumora();
}
