#include "platform/ui/controls/Clipboard.h"

#include <mutex>

namespace {

std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::wstring& Content()
{
    static std::wstring content;
    return content;
}

} // namespace

void Clipboard::SetText(const std::wstring& text)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Content() = text;
}

std::wstring Clipboard::Text()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return Content();
}
