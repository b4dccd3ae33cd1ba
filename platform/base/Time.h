#pragma once
#include "platform/base/WinTypes.h"

// Milliseconds since the process's clock started, wrapping after 49.7 days as on Windows.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void GetLocalTime(SYSTEMTIME* out);
void Sleep(DWORD milliseconds);
// Tests that drive time by hand route GetTickCount to their clock; null restores
// the real one.
using TickCountSource = ULONGLONG (*)();
void SetTickCountSource(TickCountSource source);
// The same for GetLocalTime: the source gives milliseconds since 1970-01-01 UTC.
using WallClockSource = long long (*)();
void SetWallClockSource(WallClockSource source);
