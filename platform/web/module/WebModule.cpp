// The module's exported names: the engine is chosen at start by the backend in
// use (WebKitGTK on the desktop, the stand-in without one) and each call goes to
// the view it names. A null view is answered with the empty result.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/web/WebStandIn.h"
#include "platform/web/module/StandInView.h"
#include "platform/web/module/WebKitView.h"

#include <curl/curl.h>

namespace {

enum class Engine { None, StandIn, WebKit };
// Shared by the whole module. It decides which class wkeCreateWebView builds and whether StandIn()
// may cast a view down.
Engine g_engine = Engine::None;

StandInView* StandIn(wkeWebView view)
{
    return g_engine == Engine::StandIn && view != nullptr ? static_cast<StandInView*>(WebView::From(view)) : nullptr;
}

} // namespace

extern "C" {

void wkeInitializeEx(const wkeSettings*)
{
    // A repeated call changes nothing; the engine can be chosen again only after wkeShutdown.
    if (g_engine != Engine::None)
        return;
    // Called for its effect, as the result is dropped. It comes before HeadlessBackend::Current()
    // is asked, because that answer picks the engine.
    Backend::Get();
    if (HeadlessBackend::Current() != nullptr) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        StandInView::RegisterClass();
        // Set only after the start steps of the branch have run, so wkeCreateWebView builds no
        // view of an engine that is not started.
        g_engine = Engine::StandIn;
    } else {
        WebKitView::StartEngine();
        g_engine = Engine::WebKit;
    }
}

// Views that exist already are not destroyed here. They still take the ordinary calls, which test
// the view and not the engine, and the host must still destroy them.
void wkeShutdown() { g_engine = Engine::None; }

// The caller owns the new view and gives it back through wkeDestroyWebView.
wkeWebView wkeCreateWebView()
{
    switch (g_engine) {
    case Engine::StandIn:
        return new StandInView();
    case Engine::WebKit:
        return new WebKitView();
    default:
        return nullptr;
    }
}

// Null is allowed, since deleting a null pointer does nothing. The virtual destructor of
// CorvaneWebView makes the delete reach the engine's own class.
void wkeDestroyWebView(wkeWebView view) { delete WebView::From(view); }

void wkeSetHandle(wkeWebView view, HWND window)
{
    if (view != nullptr)
        WebView::From(view)->SetHandle(window);
}

// Defines one exported setter that stores a callback and its param side by side. With the field
// url it fills callbacks.url and, by token pasting, callbacks.urlParam, so a new field in
// WebView::Callbacks needs a twin ending in Param. A null callback takes the earlier one away,
// because WebView tests each field before calling it.
#define CORVANE_WEB_CALLBACK(function, field, type)                                                                 \
    void function(wkeWebView view, type callback, void* param)                                                      \
    {                                                                                                               \
        if (view == nullptr)                                                                                        \
            return;                                                                                                 \
        WebView::From(view)->callbacks.field = callback;                                                            \
        WebView::From(view)->callbacks.field##Param = param;                                                        \
    }
CORVANE_WEB_CALLBACK(wkeOnURLChanged, url, wkeURLChangedCallback)
CORVANE_WEB_CALLBACK(wkeOnTitleChanged, title, wkeTitleChangedCallback)
CORVANE_WEB_CALLBACK(wkeOnPaintUpdated, paint, wkePaintUpdatedCallback)
CORVANE_WEB_CALLBACK(wkeOnCreateView, createView, wkeCreateViewCallback)
CORVANE_WEB_CALLBACK(wkeOnDownload, download, wkeDownloadCallback)
CORVANE_WEB_CALLBACK(corvaneWebOnBeforeNavigate, beforeNavigate, corvaneWebBeforeNavigateCallback)
CORVANE_WEB_CALLBACK(corvaneWebOnElementClick, click, corvaneWebElementClickCallback)
CORVANE_WEB_CALLBACK(corvaneWebOnKeyDown, keyDown, corvaneWebKeyDownCallback)
#undef CORVANE_WEB_CALLBACK

void wkeLoadURL(wkeWebView view, const utf8* url)
{
    // A null address is dropped here because LoadUrl takes a std::string, which cannot be built
    // from null.
    if (view != nullptr && url != nullptr)
        WebView::From(view)->LoadUrl(url);
}

void corvaneWebLoadHtml(wkeWebView view, const utf8* html)
{
    if (view != nullptr && html != nullptr)
        WebView::From(view)->LoadHtml(html);
}

void wkeResize(wkeWebView view, int width, int height)
{
    if (view != nullptr)
        WebView::From(view)->Resize(width, height);
}

void corvaneWebPlaceView(wkeWebView view, const RECT* rect)
{
    // Only the view is tested: a null rect has a meaning of its own and must reach Place().
    if (view != nullptr)
        WebView::From(view)->Place(rect);
}

void wkeSetFocus(wkeWebView view)
{
    if (view != nullptr)
        WebView::From(view)->SetFocus();
}

void wkeKillFocus(wkeWebView view)
{
    if (view != nullptr)
        WebView::From(view)->KillFocus();
}

HDC wkeGetViewDC(wkeWebView view) { return view != nullptr ? WebView::From(view)->ViewDC() : nullptr; }

bool wkeFireMouseEvent(wkeWebView view, unsigned message, int x, int y, unsigned flags)
{
    // False stands both for a missing view and for input the page did not use, so the host cannot
    // tell the two apart.
    return view != nullptr && WebView::From(view)->FireMouse(message, x, y, flags);
}

bool wkeFireMouseWheelEvent(wkeWebView view, int x, int y, int delta, unsigned flags)
{
    return view != nullptr && WebView::From(view)->FireWheel(x, y, delta, flags);
}

bool wkeFireKeyDownEvent(wkeWebView view, unsigned virtualKey, unsigned flags, bool)
{
    // The three key calls share FireKey() and differ in the message they pass. The last argument
    // of the exported call is not used.
    return view != nullptr && WebView::From(view)->FireKey(WM_KEYDOWN, virtualKey, flags);
}

bool wkeFireKeyUpEvent(wkeWebView view, unsigned virtualKey, unsigned flags, bool)
{
    return view != nullptr && WebView::From(view)->FireKey(WM_KEYUP, virtualKey, flags);
}

bool wkeFireKeyPressEvent(wkeWebView view, unsigned character, unsigned flags, bool)
{
    // For WM_CHAR the key argument carries a character code, not a virtual key.
    return view != nullptr && WebView::From(view)->FireKey(WM_CHAR, character, flags);
}

wkeRect wkeGetCaret(wkeWebView view) { return view != nullptr ? WebView::From(view)->Caret() : wkeRect{0, 0, 0, 0}; }

int wkeGetCursorInfoType(wkeWebView view) { return view != nullptr ? WebView::From(view)->CursorType() : 0; }

void wkeSetDebugConfig(wkeWebView view, const char* name, const char* value)
{
    // A null value is turned into an empty string and still passed on, while a null name drops the
    // call.
    if (view != nullptr && name != nullptr)
        WebView::From(view)->SetDebugConfig(name, value != nullptr ? value : "");
}

// The pointer belongs to the string object. The strings handed to the callbacks are locals of
// WebView, so a host that wants the text after its callback returns must copy it.
const wchar_t* wkeToStringW(const wkeString text) { return text != nullptr ? text->text.c_str() : L""; }

void corvaneWebStandInNavigate(wkeWebView view, const utf8* url, bool topFrame)
{
    if (StandInView* standIn = StandIn(view); standIn != nullptr && url != nullptr)
        standIn->PageNavigate(url, topFrame);
}

// Reports a click as if the page had sent it. The caller must supply at least count entries in
// ids; a count of 0 or less reads none of them and reports an empty list.
void corvaneWebStandInClick(wkeWebView view, const utf8* const* ids, int count)
{
    StandInView* standIn = StandIn(view);
    if (standIn == nullptr)
        return;
    std::vector<std::string> list;
    // A null id becomes an empty string rather than being skipped, so the other ids keep their
    // positions.
    for (int i = 0; i < count; ++i)
        list.push_back(ids[i] != nullptr ? ids[i] : "");
    standIn->ReportClick(list);
}

bool corvaneWebStandInNewWindow(wkeWebView view, const utf8* url)
{
    StandInView* standIn = StandIn(view);
    // True means that the host supplied a view, even if the address was then refused for it.
    return standIn != nullptr && url != nullptr && standIn->NewWindow(url, WKE_NAVIGATION_TYPE_LINKCLICK);
}

bool corvaneWebStandInDownload(wkeWebView view, const utf8* url)
{
    StandInView* standIn = StandIn(view);
    return standIn != nullptr && url != nullptr && standIn->MayDownload(url);
}

const char* corvaneWebStandInFired(wkeWebView view)
{
    StandInView* standIn = StandIn(view);
    return standIn != nullptr ? standIn->Fired().c_str() : "";
}

const char* corvaneWebStandInCalls(wkeWebView view)
{
    StandInView* standIn = StandIn(view);
    return standIn != nullptr ? standIn->Calls().c_str() : "";
}

void corvaneWebStandInSetCaret(wkeWebView view, wkeRect caret)
{
    if (StandInView* standIn = StandIn(view))
        standIn->SetCaret(caret);
}

void corvaneWebStandInSetCursor(wkeWebView view, int type)
{
    if (StandInView* standIn = StandIn(view))
        standIn->SetCursorType(type);
}

void corvaneWebStandInPaint(wkeWebView view, int x, int y, int width, int height)
{
    // Passes the view's own DC to the host's paint callback, with the rectangle given by the
    // caller.
    if (StandInView* standIn = StandIn(view))
        standIn->ReportPaint(standIn->ViewDC(), x, y, width, height);
}

} // extern "C"
