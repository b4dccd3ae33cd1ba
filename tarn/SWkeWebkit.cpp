/*
 * Puts one engine view behind a kit control. Window messages enter through ProcessSwndMessage,
 * which deals with life cycle, size, focus and painting and passes input on to handlers that shift
 * coordinates to the control's origin and call the engine. The engine answers through static
 * callbacks, which get the control back from their self pointer and fire kit events or invalidate
 * the changed area for a later WM_PAINT. It all turns on m_pWebView, set in CreateView and cleared
 * in DestroyView: the input handlers use it unchecked because the dispatcher has tested it first.
 */
#include "tarn/SWkeWebkit.h"

#include "platform/base/CodePage.h"
#include "platform/soui/SApplication.h"
#include "platform/ui/Imm.h"
#include "platform/web/WkeInput.h"
#include "platform/web/WkeLibrary.h"

#include <algorithm>
#include <cwctype>

using namespace SOUI;

namespace {

WkeLibrary& Engine() { return WkeLibrary::Instance(); }

bool IsUrlName(const std::wstring& name)
{
    // Kept in lower case because the comparison lowers only the other side: "URL" and "Url" match.
    // The size test comes first so that std::equal stays inside the literal.
    static const std::wstring url = L"url";
    return name.size() == url.size() &&
           std::equal(name.begin(), name.end(), url.begin(),
                      [](wchar_t a, wchar_t b) { return static_cast<wchar_t>(std::towlower(a)) == b; });
}

struct CursorOfType {
    int type;
    HCURSOR cursor;
};

// Several engine types share one system cursor: 6, 13, 15 and 19 all give IDC_SIZEWE. A type
// without a row, such as 0, falls through to the arrow.
HCURSOR CursorFor(int type)
{
    static const CursorOfType table[] = {
        {1, IDC_CROSS},     {2, IDC_HAND},      {3, IDC_IBEAM},     {4, IDC_WAIT},      {5, IDC_HELP},
        {6, IDC_SIZEWE},    {13, IDC_SIZEWE},   {15, IDC_SIZEWE},   {19, IDC_SIZEWE},   {7, IDC_SIZENS},
        {10, IDC_SIZENS},   {14, IDC_SIZENS},   {18, IDC_SIZENS},   {8, IDC_SIZENESW},  {12, IDC_SIZENESW},
        {16, IDC_SIZENESW}, {9, IDC_SIZENWSE},  {11, IDC_SIZENWSE}, {17, IDC_SIZENWSE}, {29, IDC_SIZEALL},
    };
    for (const CursorOfType& entry : table) {
        if (entry.type == type)
            return entry.cursor;
    }
    return IDC_ARROW;
}

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool IsButtonUp(UINT message) { return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP; }

} // namespace

SWkeWebkit::SWkeWebkit()
{
    GetEventSet()->addEvent(EventBrowserTitleChanged::EventID, L"on_title_changed");
    GetEventSet()->addEvent(EventBrowserNewNav::EventID, L"on_new_nav");
    SetFocusable(TRUE);
}

// The callbacks hold a raw pointer to this control, so the view must not outlive it. After a
// WM_DESTROY this call finds no view and does nothing.
SWkeWebkit::~SWkeWebkit() { DestroyView(); }

HRESULT SWkeWebkit::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (!IsUrlName(name))
        return SWindow::SetAttribute(name, value, loading);
    m_strUrl = value;
    if (!loading && m_pWebView != nullptr)
        Engine().wkeLoadURL(m_pWebView, WideToUtf8Bytes(m_strUrl).c_str());
    return AfterAttribute(name, value, loading, Taken(loading));
}

BOOL SWkeWebkit::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Branches that return TRUE without an answer of their own leave this 0 for the caller.
    result = 0;
    switch (message) {
    case WM_CREATE:
        result = CreateView();
        return TRUE;
    case WM_DESTROY:
        DestroyView();
        return TRUE;
    case WM_SIZE:
        SWindow::ProcessSwndMessage(message, wParam, lParam, result);
        // The size is packed in lParam, width in the low word and height in the high one:
        // 0x02580320 is 800 by 600.
        if (m_pWebView != nullptr)
            Engine().wkeResize(m_pWebView, LOWORD(static_cast<DWORD_PTR>(lParam)),
                               HIWORD(static_cast<DWORD_PTR>(lParam)));
        PlaceView();
        return TRUE;
    case WM_SHOWWINDOW:
        PlaceView();
        return TRUE;
    case WM_SETFOCUS:
        SWindow::ProcessSwndMessage(message, wParam, lParam, result);
        if (m_pWebView != nullptr)
            Engine().wkeSetFocus(m_pWebView);
        return TRUE;
    case WM_KILLFOCUS:
        if (m_pWebView != nullptr)
            Engine().wkeKillFocus(m_pWebView);
        return SWindow::ProcessSwndMessage(message, wParam, lParam, result);
    case WM_PAINT:
        Paint(reinterpret_cast<IRenderTarget*>(wParam));
        return TRUE;
    default:
        break;
    }
    // Without a view nothing reaches the engine.
    if (m_pWebView == nullptr)
        return SWindow::ProcessSwndMessage(message, wParam, lParam, result);
    switch (message) {
    case WM_MOUSEWHEEL:
        return OnWheel(wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        return OnKey(message, wParam, lParam);
    case WM_IME_STARTCOMPOSITION:
        OnImeStartComposition();
        return TRUE;
    default:
        break;
    }
    // WM_MOUSEMOVE to WM_MBUTTONDBLCLK covers moves and the presses, releases and double clicks of
    // the three buttons; WM_MOUSEWHEEL lies just above that range and has its own case.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK)
        return OnMouse(message, wParam, lParam);
    return SWindow::ProcessSwndMessage(message, wParam, lParam, result);
}

int SWkeWebkit::CreateView()
{
    m_pWebView = Engine().wkeCreateWebView();
    if (m_pWebView == nullptr)
        return 1;
    m_hTied = GetHostHwnd();
    Engine().wkeSetHandle(m_pWebView, m_hTied);
    // Each callback gets this control as its self argument. They are set before the first load, so
    // that load's notifications already find them.
    Engine().wkeOnURLChanged(m_pWebView, &SWkeWebkit::OnUrlChanged, this);
    Engine().wkeOnTitleChanged(m_pWebView, &SWkeWebkit::OnTitleChanged, this);
    Engine().wkeOnPaintUpdated(m_pWebView, &SWkeWebkit::OnPaintUpdated, this);
    Engine().wkeOnCreateView(m_pWebView, &SWkeWebkit::OnCreateView, this);
    Engine().wkeOnDownload(m_pWebView, &SWkeWebkit::OnDownload, this);
    Engine().corvaneWebOnKeyDown(m_pWebView, &SWkeWebkit::OnNativeKeyDown, this);
    if (!m_strUrl.empty())
        Engine().wkeLoadURL(m_pWebView, WideToUtf8Bytes(m_strUrl).c_str());
    return 0;
}

void SWkeWebkit::DestroyView()
{
    if (m_pWebView == nullptr)
        return;
    // The view is untied from the host window before it is destroyed; clearing the pointer
    // afterwards makes a repeated call return at once.
    Engine().wkeSetHandle(m_pWebView, nullptr);
    Engine().wkeDestroyWebView(m_pWebView);
    m_pWebView = nullptr;
    m_hTied = nullptr;
}

void SWkeWebkit::PlaceView()
{
    if (m_pWebView == nullptr)
        return;
    // A layout's controls are made before their host has its window.
    if (m_hTied != GetHostHwnd()) {
        m_hTied = GetHostHwnd();
        Engine().wkeSetHandle(m_pWebView, m_hTied);
    }
    // A hidden control hands over no rectangle; a later WM_SHOWWINDOW comes back here with the
    // client area once it is visible.
    if (!IsVisible(TRUE)) {
        Engine().corvaneWebPlaceView(m_pWebView, nullptr);
        return;
    }
    const RECT client = GetClientRect();
    Engine().corvaneWebPlaceView(m_pWebView, &client);
}

void SWkeWebkit::Paint(IRenderTarget* rt)
{
    const HDC picture = m_pWebView != nullptr ? Engine().wkeGetViewDC(m_pWebView) : nullptr;
    if (rt == nullptr || picture == nullptr)
        return;
    RECT clip{};
    rt->GetClipBox(&clip);
    const RECT client = GetClientRect();
    RECT drawn{};
    // Returning before GetDC means there is no context to give back when the clip box misses the
    // control.
    if (!::IntersectRect(&drawn, &clip, &client))
        return;
    const HDC dc = rt->GetDC();
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, GetStyle().GetAlpha(), AC_SRC_ALPHA};
    // Only the overlap is copied, unscaled, and the source starts at its offset inside the
    // control: with the client area at x 100 and the overlap at x 150, the picture is read from x
    // 50.
    const int width = drawn.right - drawn.left;
    const int height = drawn.bottom - drawn.top;
    ::AlphaBlend(dc, drawn.left, drawn.top, width, height, picture, drawn.left - client.left, drawn.top - client.top,
                 width, height, blend);
    rt->ReleaseDC(dc);
}

BOOL SWkeWebkit::OnMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The capture keeps moves and the release coming while a drag runs outside the control.
    if (IsButtonDown(message)) {
        SetFocus();
        SetCapture();
    } else if (IsButtonUp(message)) {
        ReleaseCapture();
    }
    const RECT client = GetClientRect();
    // The macros read signed words, so a captured pointer left of the host's origin stays
    // negative: 0xFFFB is -5, not 65531.
    const int x = GET_X_LPARAM(lParam) - client.left;
    const int y = GET_Y_LPARAM(lParam) - client.top;
    return Engine().wkeFireMouseEvent(m_pWebView, message, x, y, WkeMouseFlags(wParam)) ? TRUE : FALSE;
}

BOOL SWkeWebkit::OnWheel(WPARAM wParam, LPARAM lParam)
{
    const RECT window = GetWindowRect();
    const int x = GET_X_LPARAM(lParam) - window.left;
    const int y = GET_Y_LPARAM(lParam) - window.top;
    // The wheel's wParam holds the signed turn in the high word and key states in the low one:
    // 0xFF880000 is a turn of -120 with no keys.
    return Engine().wkeFireMouseWheelEvent(m_pWebView, x, y, GET_WHEEL_DELTA_WPARAM(wParam), WkeMouseFlags(LOWORD(wParam)))
               ? TRUE
               : FALSE;
}

BOOL SWkeWebkit::OnKey(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto key = static_cast<unsigned>(wParam);
    const unsigned flags = WkeKeyFlags(lParam);
    bool handled = false;
    if (message == WM_KEYDOWN) {
        if (key == VK_F12)
            ShowDevTools();
        handled = Engine().wkeFireKeyDownEvent(m_pWebView, key, flags, false);
    } else if (message == WM_KEYUP) {
        handled = Engine().wkeFireKeyUpEvent(m_pWebView, key, flags, false);
    } else {
        // Only WM_CHAR is left here, so key is a character code rather than a virtual key.
        handled = Engine().wkeFireKeyPressEvent(m_pWebView, key, flags, false);
    }
    return handled ? TRUE : FALSE;
}

void SWkeWebkit::ShowDevTools()
{
    const std::wstring inspector = SApplication::getSingleton().GetAppDir() + L"/mblib/front_end/inspector.html";
    Engine().wkeSetDebugConfig(m_pWebView, "showDevTools", WideToUtf8Bytes(inspector).c_str());
}

// The desktop engine's own view has the keyboard: its keys never come through the
// host, so F12 is taken here; the page gets the key after this all the same.
void SWkeWebkit::OnNativeKeyDown(wkeWebView, void* self, unsigned virtualKey)
{
    if (virtualKey == VK_F12)
        static_cast<SWkeWebkit*>(self)->ShowDevTools();
}

void SWkeWebkit::OnImeStartComposition()
{
    const HWND host = GetHostHwnd();
    // The caret is relative to the view, so the client origin is added: a client area at (100, 50)
    // and a 2 by 16 caret at (20, 30) give the area (120, 80) to (122, 96).
    const wkeRect caret = Engine().wkeGetCaret(m_pWebView);
    const RECT client = GetClientRect();
    const int x = client.left + caret.x;
    const int y = client.top + caret.y;
    const RECT area{x, y, x + caret.w, y + caret.h};
    const HIMC context = ImmGetContext(host);
    if (context == nullptr)
        return;
    // CFS_EXCLUDE keeps the candidate list off the caret's area; both windows are placed at the
    // caret's lower left corner.
    const CANDIDATEFORM candidate{0, CFS_EXCLUDE, POINT{x, y + caret.h}, area};
    ImmSetCandidateWindow(context, &candidate);
    const COMPOSITIONFORM composition{CFS_POINT, POINT{x, y + caret.h}, area};
    ImmSetCompositionWindow(context, &composition);
    ImmReleaseContext(host, context);
}

BOOL SWkeWebkit::OnSetCursor(const POINT&)
{
    const int type = m_pWebView != nullptr ? Engine().wkeGetCursorInfoType(m_pWebView) : 0;
    ::SetCursor(LoadCursorW(nullptr, CursorFor(type)));
    return TRUE;
}

void SWkeWebkit::OnUrlChanged(wkeWebView, void* self, const wkeString url)
{
    auto* control = static_cast<SWkeWebkit*>(self);
    EventBrowserUrlChanged evt(control);
    evt.pszUrl = Engine().wkeToStringW(url);
    evt.hWnd = control->GetID();
    control->FireEvent(evt);
}

void SWkeWebkit::OnTitleChanged(wkeWebView, void* self, const wkeString title)
{
    auto* control = static_cast<SWkeWebkit*>(self);
    EventBrowserTitleChanged evt(control);
    evt.pszTitle = Engine().wkeToStringW(title);
    // Carries the control's ID; despite the name it is not a window handle.
    evt.hWnd = control->GetID();
    control->FireEvent(evt);
}

void SWkeWebkit::OnPaintUpdated(wkeWebView, void* self, const HDC, int x, int y, int cx, int cy)
{
    auto* control = static_cast<SWkeWebkit*>(self);
    const RECT client = control->GetClientRect();
    // The engine reports the changed area relative to the view: with the client area at (100, 50),
    // 30 by 40 at (10, 20) becomes (110, 70) to (140, 110).
    control->InvalidateRect(RECT{client.left + x, client.top + y, client.left + x + cx, client.top + y + cy});
}

wkeWebView SWkeWebkit::OnCreateView(wkeWebView, void* self, wkeNavigationType, const wkeString url,
                                    const wkeWindowFeatures*)
{
    auto* control = static_cast<SWkeWebkit*>(self);
    EventBrowserNewNav evt(control);
    evt.pszUrl = Engine().wkeToStringW(url);
    control->FireEvent(evt);
    // Null unless a subscriber filled it in while FireEvent ran, so the event has to be fired
    // before this is read.
    return evt.pRetView;
}

bool SWkeWebkit::OnDownload(wkeWebView, void*, const char*) { return false; }
