#pragma once
// Code-page conversion through iconv, shaped like the Windows calls.
#include "platform/base/WinTypes.h"

#include <string>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// The ANSI code page of this process: UTF-8 unless a test or setting picks 936 or 1252.
UINT GetACP();
void SetAnsiCodePage(UINT codePage);

// Windows semantics: a source length of -1 includes the terminating zero in the
// count; a zero destination size asks for the needed size. Returns 0 on failure.
// Bytes that do not convert become U+FFFD (to wide) or the default character '?'.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength,
                        wchar_t* destination, int destinationSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* source, int sourceLength,
                        char* destination, int destinationSize, const char* defaultChar, BOOL* usedDefaultChar);

// Whole-string forms of the two calls above; a text that does not convert gives an
// empty result rather than a partial one.
std::wstring Utf8BytesToWide(const std::string& text);
std::string WideToCodePageBytes(UINT codePage, const std::wstring& text);
std::string WideToUtf8Bytes(const std::wstring& text);
