#include "platform/ui/Imm.h"

#include "platform/ui/WinUser.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_immMutex;
// Windows whose context differs from their own; the rest have their own.
std::map<HWND, HIMC> g_associations;

HIMC OwnContext(HWND window) { return reinterpret_cast<HIMC>(window); }

} // namespace

HIMC ImmGetContext(HWND window)
{
    if (window == nullptr || !IsWindow(window))
        return nullptr;
    std::lock_guard<std::mutex> lock(g_immMutex);
    const auto found = g_associations.find(window);
    return found != g_associations.end() ? found->second : OwnContext(window);
}

HIMC ImmAssociateContext(HWND window, HIMC context)
{
    if (window == nullptr || !IsWindow(window))
        return nullptr;
    std::lock_guard<std::mutex> lock(g_immMutex);
    const auto found = g_associations.find(window);
    const HIMC before = found != g_associations.end() ? found->second : OwnContext(window);
    if (context == OwnContext(window))
        g_associations.erase(window);
    else
        g_associations[window] = context;
    return before;
}

BOOL ImmReleaseContext(HWND window, HIMC) { return window != nullptr ? TRUE : FALSE; }
