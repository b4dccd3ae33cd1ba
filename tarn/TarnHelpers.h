#pragma once
// Small helpers of the main program that several of its windows and controls use.
#include "platform/base/WinTypes.h"

#include <string>

// The text converted from the layer's ANSI code page; empty when it does not convert.
std::wstring AnsiToWide(const std::string& text);
// False when the name is null or the Tablet PC key cannot be opened; the value is
// set only when it exists as a REG_DWORD.
bool ReadTabletPcValue(const wchar_t* name, DWORD& value);
bool Is64BitWindows();
// Both `IsTabletPC` and `DeviceKind` read and non-zero.
bool IsTabletPc();
