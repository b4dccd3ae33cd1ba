/*
 * Gives the controls their common services: a font per window, cached fonts and brushes, messages
 * to the parent, and drawing steps built on these. One mutex guards the font table and both
 * caches, and it is not recursive, so no function here may call another that locks it while
 * holding it. Cached handles are shared and must not be deleted by callers.
 */
#include "platform/ui/controls/ControlSupport.h"

#include "platform/gdi/GdiScoped.h"
#include "platform/ui/ScopedGetDC.h"
#include "platform/ui/WindowTree.h"
#include "platform/ui/controls/DarkPalette.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Holds an entry just for windows that were sent WM_SETFONT; the handles still belong to the
// sender.
std::unordered_map<HWND, HFONT>& Fonts()
{
    static std::unordered_map<HWND, HFONT>& fonts = *new std::unordered_map<HWND, HFONT>();
    return fonts;
}

} // namespace

HFONT ControlSupport::DialogFont(int pointSize, const std::wstring& face)
{
    static std::map<std::pair<int, std::wstring>, HFONT>& fonts = *new std::map<std::pair<int, std::wstring>, HFONT>();
    std::lock_guard<std::mutex> lock(Mutex());
    HFONT& font = fonts[{pointSize, face}];
    // A new map entry starts as null, which marks a font still to be made. The height is points *
    // 96 / 72 rounded to the nearest pixel: 8 points give (768 + 36) / 72 = 11. The minus sign
    // asks for character height instead of cell height.
    if (font == nullptr)
        font = CreateFontW(-(pointSize * 96 + 36) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           ANTIALIASED_QUALITY, 0, face.c_str());
    return font;
}

HFONT ControlSupport::FontOf(HWND control)
{
    {
        // The inner block releases the lock before DialogFont takes the same mutex; holding it
        // across that call would deadlock.
        std::lock_guard<std::mutex> lock(Mutex());
        const auto found = Fonts().find(control);
        if (found != Fonts().end())
            return found->second;
    }
    return DialogFont();
}

int ControlSupport::FontHeight(HWND control)
{
    const ScopedGetDC dc(control);
    // Declared after the DC, so it is destroyed first, while the DC is still held.
    const ScopedSelectObject font(dc.Get(), FontOf(control));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    return metrics.tmHeight;
}

void ControlSupport::RegisterControlClass(LPCWSTR name, WNDPROC procedure, UINT style, HCURSOR cursor)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

bool ControlSupport::HandleCommon(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SETFONT: {
        {
            std::lock_guard<std::mutex> lock(Mutex());
            Fonts()[control] = reinterpret_cast<HFONT>(wParam);
        }
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(control, nullptr, TRUE);
        *result = 0;
        return true;
    }
    case WM_GETFONT: {
        std::lock_guard<std::mutex> lock(Mutex());
        const auto found = Fonts().find(control);
        *result = found != Fonts().end() ? reinterpret_cast<LRESULT>(found->second) : 0;
        return true;
    }
    case WM_NCDESTROY: {
        std::lock_guard<std::mutex> lock(Mutex());
        Fonts().erase(control);
        // Not reported as handled, so ControlStates::Open goes on to drop the control's own state.
        return false;
    }
    default:
        return false;
    }
}

void ControlSupport::NotifyCommand(HWND control, UINT code)
{
    const HWND parent = GetParent(control);
    // The id goes in the low word and the code in the high word: id 1001 with code 1 gives
    // 0x000103E9. The parent runs before this returns and may have changed the control by then.
    if (parent != nullptr)
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), static_cast<int>(code)),
                    reinterpret_cast<LPARAM>(control));
}

// The header may be the first member of a larger structure, which the parent reaches by casting
// the pointer back. The parent's answer is returned, or 0 without a parent.
LRESULT ControlSupport::Notify(HWND control, NMHDR* header, UINT code)
{
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header->code = code;
    const HWND parent = GetParent(control);
    return parent != nullptr ? SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

HBRUSH ControlSupport::ParentColors(HWND control, HDC dc, UINT ctlColorMessage, COLORREF background)
{
    // The defaults are set before the parent is asked, so whatever it sets on the DC wins.
    SetTextColor(dc, IsWindowEnabled(control) ? DarkPalette::text : DarkPalette::dimText);
    SetBkColor(dc, background);
    SetBkMode(dc, TRANSPARENT);
    const HWND parent = GetParent(control);
    const LRESULT answer = parent != nullptr ? SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(control))
                                             : 0;
    return answer != 0 ? reinterpret_cast<HBRUSH>(answer) : Brush(background);
}

HBRUSH ControlSupport::Brush(COLORREF color)
{
    static std::map<COLORREF, HBRUSH>& brushes = *new std::map<COLORREF, HBRUSH>();
    std::lock_guard<std::mutex> lock(Mutex());
    HBRUSH& brush = brushes[color];
    if (brush == nullptr)
        brush = CreateSolidBrush(color);
    return brush;
}

void ControlSupport::Fill(HDC dc, const RECT& rect, COLORREF color) { FillRect(dc, &rect, Brush(color)); }

void ControlSupport::Frame(HDC dc, const RECT& rect, COLORREF color) { FrameRect(dc, &rect, Brush(color)); }

void ControlSupport::Text(HDC dc, HWND control, const std::wstring& text, RECT rect, UINT format, COLORREF color)
{
    const ScopedSelectObject font(dc, FontOf(control));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    // DT_NOPREFIX draws an ampersand as it is, not as an underline.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

std::wstring ControlSupport::TextOf(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One extra character leaves room for the terminator; the resize below cuts the string to what
    // was really copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::vector<HWND> ControlSupport::Children(HWND parent)
{
    std::vector<HWND> children;
    auto& tree = WindowTree::Instance();
    // The handles are copied under the tree's lock, so a caller can walk the result while windows
    // come and go, but a handle may be stale by then.
    std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
    if (Window* window = tree.Get(parent)) {
        for (const auto& child : window->children)
            children.push_back(child->handle);
    }
    return children;
}

void ControlSupport::Reactivate(HWND window, HWND focus)
{
    // The window may have gone while its popup was being closed.
    if (!IsWindow(window))
        return;
    const HWND top = WindowTree::TopLevelHandle(window);
    if (GetActiveWindow() != top)
        SetActiveWindow(top);
    if (focus != nullptr && IsWindow(focus) && GetFocus() != focus)
        SetFocus(focus);
}
