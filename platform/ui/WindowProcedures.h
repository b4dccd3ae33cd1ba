#pragma once
// Calling a window's procedure, and the pieces of default processing that other
// parts of the window manager share.
#include "platform/ui/WinUser.h"

// Calls the window's current procedure on this thread.
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The client rectangle that the default frame leaves inside a window of this style.
RECT DefaultClientRect(DWORD style, const RECT& windowRect);
