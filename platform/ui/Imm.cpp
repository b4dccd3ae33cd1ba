/*
 * Keeps, per window, which input context it uses and, per context, the composition and candidate
 * positions set on it. A window without an entry in the association map uses its own context, so
 * the map holds only exceptions. The setters and getters meet in two maps keyed by context, under
 * the same mutex.
 */
#include "platform/ui/Imm.h"

#include "platform/ui/WinUser.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_immMutex;
// Windows whose context differs from their own; the rest have their own.
std::map<HWND, HIMC> g_associations;
// Entries belong to the context, so they survive while a window is detached from it.
std::map<HIMC, COMPOSITIONFORM> g_compositions;
std::map<std::pair<HIMC, DWORD>, CANDIDATEFORM> g_candidates;

constexpr DWORD kCandidateWindows = 4;

// The window handle doubles as the context, so nothing is allocated or freed.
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
    // Going back to the own context erases the entry. Null is stored as a real entry, which is how
    // a detached window differs from one that was never changed.
    if (context == OwnContext(window))
        g_associations.erase(window);
    else
        g_associations[window] = context;
    return before;
}

// Contexts are not counted, so there is nothing to release.
BOOL ImmReleaseContext(HWND window, HIMC) { return window != nullptr ? TRUE : FALSE; }

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form)
{
    if (context == nullptr || form == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_immMutex);
    g_compositions[context] = *form;
    return TRUE;
}

BOOL ImmSetCandidateWindow(HIMC context, const CANDIDATEFORM* form)
{
    // Indexes 0 to 3 are accepted and 4 is refused, which limits a context to four entries.
    if (context == nullptr || form == nullptr || form->dwIndex >= kCandidateWindows)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_immMutex);
    g_candidates[{context, form->dwIndex}] = *form;
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form)
{
    if (form == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_immMutex);
    // A null context needs no check here: the setter refuses it, so it is never found.
    const auto found = g_compositions.find(context);
    if (found == g_compositions.end())
        return FALSE;
    *form = found->second;
    return TRUE;
}

BOOL ImmGetCandidateWindow(HIMC context, DWORD index, CANDIDATEFORM* form)
{
    if (form == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_immMutex);
    const auto found = g_candidates.find({context, index});
    if (found == g_candidates.end())
        return FALSE;
    *form = found->second;
    return TRUE;
}
