/*
 * Passes text between callers and the Backend's clipboard, keeping no copy here.
 */
#include "platform/ui/controls/Clipboard.h"

#include "platform/ui/Backend.h"

void Clipboard::SetText(const std::wstring& text)
{
    Backend::Get().SetClipboardText(text);
}

std::wstring Clipboard::Text()
{
    return Backend::Get().ClipboardText();
}
