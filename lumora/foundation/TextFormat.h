#pragma once
// The one printf-style formatter of the console. Formats are written the Windows
// way, where "%s" in a wide format takes a wide text; glibc reads "%s" as narrow
// there, so wide formats are rewritten to "%ls" before formatting. Outside text is
// only ever an argument, never the format.
#include <cstdarg>
#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, va_list arguments);
std::wstring FormatText(const wchar_t* format, ...);
std::wstring FormatTextV(const wchar_t* format, va_list arguments);
