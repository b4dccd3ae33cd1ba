#pragma once
// Window classes that a program registers for its framework windows.
#include "platform/ui/WinUser.h"

#include <string>

// A class of framework windows with these looks; the name stays valid for the
// life of the process, and the same looks give the same name.
LPCWSTR AfxRegisterWndClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr, HICON icon = nullptr);
// Registers the class; FALSE when the name is taken by different looks.
BOOL AfxRegisterClass(WNDCLASSEXW* windowClass);
