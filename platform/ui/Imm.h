#pragma once
// Input-method contexts of windows. Every window starts with its own context;
// ImmAssociateContext(window, nullptr) detaches it, and the desktop backend then
// hands the window's keys straight on, past the input method (Chinese input is
// off while it is detached). The headless backend only records the association.
#include "platform/base/WinTypes.h"

struct HIMC__;
using HIMC = HIMC__*;

// The window's present context, null when detached or for no window.
HIMC ImmGetContext(HWND window);
// Gives the window the context (null detaches it); returns the one it had.
HIMC ImmAssociateContext(HWND window, HIMC context);
BOOL ImmReleaseContext(HWND window, HIMC context);
