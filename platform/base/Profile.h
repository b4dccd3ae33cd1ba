#pragma once
// Private-profile (ini) files with Windows semantics: sections and keys match
// without regard to case, lines end with CR LF, the file is UTF-8.
#include "platform/base/WinTypes.h"

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// Copies at most size - 1 characters and a terminating zero; returns the characters copied.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
// A null key removes the section, a null value removes the key; a missing file or
// section is created.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
