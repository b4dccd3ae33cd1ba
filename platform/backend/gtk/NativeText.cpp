/*
 * Converts between wide strings and UTF-8 through GLib, copying each converted buffer into a
 * standard string before freeing it.
 */
#include "platform/backend/gtk/NativeText.h"

#include <glib.h>

std::string NativeText::ToUtf8(const std::wstring& text)
{
    gchar* converted = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(text.c_str()), static_cast<glong>(text.size()),
                                      nullptr, nullptr, nullptr);
    // GLib returns null when a character cannot be converted, and the text then comes out empty.
    std::string result = converted != nullptr ? converted : "";
    g_free(converted);
    return result;
}

std::wstring NativeText::FromUtf8(const char* text)
{
    glong length = 0;
    gunichar* converted = g_utf8_to_ucs4(text, -1, nullptr, &length, nullptr);
    std::wstring result;
    if (converted != nullptr)
        result.assign(reinterpret_cast<const wchar_t*>(converted), static_cast<size_t>(length));
    g_free(converted);
    return result;
}
