#pragma once
// The debugger output, which nobody reads unless asked for: with CORVANE_TRACE set
// (to anything but empty or 0) texts go to standard error as they are, with no line
// end added; otherwise nowhere.
#include "platform/base/WinTypes.h"

void OutputDebugStringA(LPCSTR text);
void OutputDebugStringW(LPCWSTR text);
inline void OutputDebugString(LPCWSTR text) { OutputDebugStringW(text); }
