/*
 * Hosts a web view in a dialog: OnInitDialog creates a child window over the client area, and
 * CreateView binds an engine view to it. Messages of that window reach BrowserProcedure, which
 * finds the dialog through the window's user data and lets OnBrowserMessage pass on input, size
 * and focus or paint. The engine reports back through static callbacks that get the dialog as
 * their self pointer. Both paths share m_view and m_browser, so the view is destroyed before the
 * window handle is cleared.
 */
#include "platform/mfc/DHtmlDialog.h"

#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"
#include "platform/web/WkeInput.h"
#include "platform/web/WkeLibrary.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr const wchar_t* kBrowserClass = L"CorvaneHtmlBrowser";

// resources/html/<id>.html beside the program, else the source tree's.
std::string HtmlResource(UINT id)
{
    const std::string name = "/html/" + std::to_string(id) + ".html";
    std::ifstream file(WideToUtf8Bytes(GetModuleFileFolder()) + "/resources" + name, std::ios::binary);
    if (!file)
        file.open(std::string(CORVANE_RESOURCE_DIR) + name, std::ios::binary);
    // The empty result makes CreateView skip the load.
    if (!file) {
        std::fprintf(stderr, "corvane: HTML resource %u not found\n", id);
        return {};
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void RegisterBrowserClass(WNDPROC procedure)
{
    // The static's initializer runs once per process, so a second dialog does not register the
    // class again, and the procedure of the first call stays in use.
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = kBrowserClass;
        windowClass.hCursor = IDC_ARROW;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

// Takes a non-empty run of letters, digits, plus, minus or dot before the first colon as a scheme.
// "about:blank" has one; "page/a:b" has none, because of the slash.
bool HasScheme(const std::wstring& url)
{
    const size_t colon = url.find(L':');
    if (colon == std::wstring::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!iswalnum(url[i]) && url[i] != L'+' && url[i] != L'-' && url[i] != L'.')
            return false;
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CDHtmlDialog, CDialog)
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

CDHtmlDialog::CDHtmlDialog(UINT templateId, UINT htmlResourceId, CWnd* parent)
    : CDialog(templateId, parent), m_nHtmlResID(htmlResourceId)
{
}

// Covers a view that OnDestroy has not already destroyed.
CDHtmlDialog::~CDHtmlDialog() { DestroyView(); }

BOOL CDHtmlDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    RegisterBrowserClass(&CDHtmlDialog::BrowserProcedure);
    CRect client;
    GetClientRect(&client);
    m_browser = CreateWindowExW(0, kBrowserClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, client.Width(),
                                client.Height(), m_hWnd, nullptr, nullptr, nullptr);
    // Until this is set, BrowserProcedure finds no dialog and leaves the creation messages to
    // DefWindowProcW.
    SetWindowLongPtr(m_browser, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Needs m_browser, whose handle and client size the view takes.
    CreateView();
    ::SetFocus(m_browser);
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to the first control.
    return FALSE;
}

void CDHtmlDialog::CreateView()
{
    WkeLibrary& engine = WkeLibrary::Instance();
    engine.Open();
    m_view = engine.wkeCreateWebView();
    if (m_view == nullptr)
        return;
    CRect client;
    ::GetClientRect(m_browser, &client);
    engine.wkeSetHandle(m_view, m_browser);
    engine.wkeResize(m_view, client.Width(), client.Height());
    // The callbacks are registered before the page is loaded, so that none of its events come too
    // early for them.
    engine.wkeOnURLChanged(m_view, &CDHtmlDialog::OnUrlChanged, this);
    engine.wkeOnPaintUpdated(m_view, &CDHtmlDialog::OnPaintUpdated, this);
    engine.wkeOnCreateView(m_view, &CDHtmlDialog::OnCreateView, this);
    engine.wkeOnDownload(m_view, &CDHtmlDialog::OnDownload, this);
    engine.corvaneWebOnBeforeNavigate(m_view, &CDHtmlDialog::OnBeforeNavigateThunk, this);
    engine.corvaneWebOnElementClick(m_view, &CDHtmlDialog::OnElementClickThunk, this);
    const std::string page = HtmlResource(m_nHtmlResID);
    if (!page.empty())
        engine.corvaneWebLoadHtml(m_view, page.c_str());
}

void CDHtmlDialog::DestroyView()
{
    if (m_view == nullptr)
        return;
    WkeLibrary& engine = WkeLibrary::Instance();
    engine.wkeSetHandle(m_view, nullptr);
    engine.wkeDestroyWebView(m_view);
    // Makes a second call return at once, as when the destructor follows OnDestroy.
    m_view = nullptr;
}

void CDHtmlDialog::OnDestroy()
{
    DestroyView();
    // From here on OnSize leaves the window alone and BrowserProcedure sends its remaining
    // messages to DefWindowProcW.
    m_browser = nullptr;
    CDialog::OnDestroy();
}

void CDHtmlDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // A size message can come before OnInitDialog has created the window. Moving it to a new size
    // sends it a WM_SIZE of its own, which resizes the view.
    if (m_browser != nullptr)
        ::MoveWindow(m_browser, 0, 0, cx, cy, TRUE);
}

// Only the URL is used. An empty or null one, or a missing view, makes the call do nothing.
void CDHtmlDialog::Navigate(LPCWSTR url, DWORD, LPCWSTR, LPCWSTR, LPVOID, DWORD)
{
    std::wstring address = url != nullptr ? url : L"";
    if (address.empty() || m_view == nullptr)
        return;
    if (!HasScheme(address))
        address = L"http://" + address;
    WkeLibrary::Instance().wkeLoadURL(m_view, WideToUtf8Bytes(address).c_str());
}

// The default lets the navigation go on; an override's FALSE reaches the engine as false.
BOOL CDHtmlDialog::OnBeforeNavigate(LPCWSTR, bool) { return TRUE; }

// Runs at most one handler. The order of the ids decides before the order of the map: with ids a,
// b and a map listing b then a, the handler of a runs. A null elementId must end the map.
void CDHtmlDialog::OnElementClick(const std::vector<std::wstring>& ids)
{
    const DHtmlEventMapEntry* map = GetDHtmlEventMap();
    if (map == nullptr)
        return;
    for (const std::wstring& id : ids)
        for (const DHtmlEventMapEntry* entry = map; entry->elementId != nullptr; ++entry)
            if (id == entry->elementId) {
                // Lives on the stack, so a handler must not keep the pointer after it returns.
                IHTMLElement element{id};
                (this->*entry->handler)(&element);
                return;
            }
}

LRESULT CDHtmlDialog::BrowserProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CDHtmlDialog*>(GetWindowLongPtr(window, GWLP_USERDATA));
    if (self == nullptr || self->m_browser != window)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->OnBrowserMessage(message, wParam, lParam);
}

LRESULT CDHtmlDialog::OnBrowserMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    WkeLibrary& engine = WkeLibrary::Instance();
    // The local copy stays valid as an argument for the calls below even if one of them leads to
    // m_browser being cleared.
    const HWND browser = m_browser;
    switch (message) {
    case WM_PAINT:
        PaintBrowser();
        return 0;
    // Reports the background as erased, since PaintBrowser fills it in the same pass as the
    // picture.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        engine.wkeResize(m_view, LOWORD(lParam), HIWORD(lParam));
        return 0;
    // Claims all keys, so that the dialog does not take Tab, the arrows, Enter or Escape for its
    // own navigation.
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
        engine.wkeSetFocus(m_view);
        return 0;
    case WM_KILLFOCUS:
        engine.wkeKillFocus(m_view);
        return 0;
    case WM_KEYDOWN:
        engine.wkeFireKeyDownEvent(m_view, static_cast<unsigned>(wParam), WkeKeyFlags(lParam), false);
        return 0;
    case WM_KEYUP:
        engine.wkeFireKeyUpEvent(m_view, static_cast<unsigned>(wParam), WkeKeyFlags(lParam), false);
        return 0;
    case WM_CHAR:
        engine.wkeFireKeyPressEvent(m_view, static_cast<unsigned>(wParam), WkeKeyFlags(lParam), false);
        return 0;
    case WM_MOUSEWHEEL: {
        // Wheel messages carry screen coordinates, unlike the other mouse messages here, so the
        // point is converted first.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ScreenToClient(browser, &point);
        engine.wkeFireMouseWheelEvent(m_view, point.x, point.y, GET_WHEEL_DELTA_WPARAM(wParam),
                                      WkeMouseFlags(LOWORD(wParam)));
        return 0;
    }
    default:
        break;
    }
    // The range covers moves and the presses, releases and double clicks of the three buttons; the
    // wheel lies outside it.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
        // Capture keeps the moves and the release of a drag coming to this window after the
        // pointer has left it.
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
            ::SetFocus(browser);
            ::SetCapture(browser);
        } else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP) {
            ::ReleaseCapture();
        }
        engine.wkeFireMouseEvent(m_view, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                                 WkeMouseFlags(wParam));
        return 0;
    }
    return DefWindowProcW(browser, message, wParam, lParam);
}

void CDHtmlDialog::PaintBrowser()
{
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_browser, &paint);
    RECT client{};
    ::GetClientRect(m_browser, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    const HDC picture = WkeLibrary::Instance().wkeGetViewDC(m_view);
    if (picture != nullptr) {
        // A constant alpha of 255 leaves the picture's own pixel alpha in charge, so the fill
        // above shows through its transparent parts.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::AlphaBlend(dc, 0, 0, client.right, client.bottom, picture, 0, 0, client.right, client.bottom, blend);
    }
    ::EndPaint(m_browser, &paint);
}

// A change of URL is what triggers OnDocumentComplete.
void CDHtmlDialog::OnUrlChanged(wkeWebView, void* self, const wkeString url)
{
    static_cast<CDHtmlDialog*>(self)->OnDocumentComplete(WkeLibrary::Instance().wkeToStringW(url));
}

void CDHtmlDialog::OnPaintUpdated(wkeWebView, void* self, const HDC, int x, int y, int cx, int cy)
{
    // The engine gives origin and size, while RECT wants edges: x 10 and cx 5 give a right edge of
    // 15. Nothing is drawn here; the area waits for the next WM_PAINT.
    const RECT area{x, y, x + cx, y + cy};
    ::InvalidateRect(static_cast<CDHtmlDialog*>(self)->m_browser, &area, FALSE);
}

wkeWebView CDHtmlDialog::OnCreateView(wkeWebView, void*, wkeNavigationType, const wkeString, const wkeWindowFeatures*)
{
    // No view is offered, so a page that asks for a new window gets none from this dialog.
    return nullptr;
}

bool CDHtmlDialog::OnDownload(wkeWebView, void*, const char*) { return false; }

bool CDHtmlDialog::OnBeforeNavigateThunk(wkeWebView, void* self, const utf8* url, bool topFrame)
{
    // The comparison turns any nonzero BOOL of an override into true.
    return static_cast<CDHtmlDialog*>(self)->OnBeforeNavigate(Utf8BytesToWide(url).c_str(), topFrame) != FALSE;
}

void CDHtmlDialog::OnElementClickThunk(wkeWebView, void* self, const utf8* const* ids, int count)
{
    std::vector<std::wstring> list;
    // A count of 0 leaves the list empty, and then no handler runs.
    for (int i = 0; i < count; ++i)
        list.push_back(Utf8BytesToWide(ids[i]));
    static_cast<CDHtmlDialog*>(self)->OnElementClick(list);
}
