#pragma once
// The debugger output: texts go to standard error as they are, with no line end added.
#include "platform/base/WinTypes.h"

void OutputDebugStringA(LPCSTR text);
void OutputDebugStringW(LPCWSTR text);
inline void OutputDebugString(LPCWSTR text) { OutputDebugStringW(text); }
