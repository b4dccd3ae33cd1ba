#pragma once
// One web page of the zone on a main-window tab (tag "wkeWebkit"): an off-screen
// view of the web engine made at WM_CREATE and gone at WM_DESTROY, its picture
// painted into the control, input forwarded to it, the page's cursor shown, and the
// engine's notifications turned into kit events. On every size or visibility
// change the view is placed at the control (the desktop engine shows its own
// widget there). Without an engine the control has no view: creation answers 1
// and a `url` is only stored. UI thread only; the engine calls back on it too.
#include "platform/soui/EventArgs.h"
#include "platform/soui/SWindow.h"
#include "platform/web/Wke.h"

#include <string>

// The page's title changed.
class EventBrowserTitleChanged : public SOUI::EventArgs {
public:
    static constexpr int EventID = 10000501;
    explicit EventBrowserTitleChanged(SOUI::SObject* sender) : EventArgs(sender, EventID, L"on_title_changed") {}
    std::wstring pszTitle;
    int hWnd = 0;
};

// The page's address changed. Kept as it is: the control does not declare it, so
// no subscriber hears it.
class EventBrowserUrlChanged : public SOUI::EventArgs {
public:
    static constexpr int EventID = 10000502;
    explicit EventBrowserUrlChanged(SOUI::SObject* sender) : EventArgs(sender, EventID, L"on_title_changed") {}
    std::wstring pszUrl;
    int hWnd = 0;
};

// The page asks for a new window; a subscriber may leave a view for it in pRetView.
class EventBrowserNewNav : public SOUI::EventArgs {
public:
    static constexpr int EventID = 10000503;
    explicit EventBrowserNewNav(SOUI::SObject* sender) : EventArgs(sender, EventID, L"on_new_nav") {}
    std::wstring pszUrl;
    wkeWebView pRetView = nullptr;
};

class SWkeWebkit : public SOUI::SWindow {
    SOUI_CLASS_NAME(SWkeWebkit, SOUI::SWindow, L"wkeWebkit")
public:
    SWkeWebkit();
    ~SWkeWebkit() override;

    // "url" (any case): stored; at run time an existing view loads it at once, also
    // when it is the address already shown (a reload).
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;
    BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // The page's cursor; always true.
    BOOL OnSetCursor(const POINT& point) override;
    // Every key, Tab and Enter included, goes to the page.
    UINT OnGetDlgCode() override { return SOUI::SC_WANTALLKEYS; }

    wkeWebView GetWebView() const { return m_pWebView; }
    const std::wstring& GetUrl() const { return m_strUrl; }

private:
    int CreateView();
    void DestroyView();
    void PlaceView();
    void Paint(SOUI::IRenderTarget* rt);
    BOOL OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnWheel(WPARAM wParam, LPARAM lParam);
    BOOL OnKey(UINT message, WPARAM wParam, LPARAM lParam);
    // F12: the engine's developer tools; the page keeps the key.
    void ShowDevTools();
    void OnImeStartComposition();

    static void OnUrlChanged(wkeWebView view, void* self, const wkeString url);
    static void OnTitleChanged(wkeWebView view, void* self, const wkeString title);
    static void OnPaintUpdated(wkeWebView view, void* self, const HDC dc, int x, int y, int cx, int cy);
    static wkeWebView OnCreateView(wkeWebView view, void* self, wkeNavigationType type, const wkeString url,
                                   const wkeWindowFeatures* features);
    static bool OnDownload(wkeWebView view, void* self, const char* url);
    static void OnNativeKeyDown(wkeWebView view, void* self, unsigned virtualKey);

    wkeWebView m_pWebView = nullptr;
    std::wstring m_strUrl;
    // The host window the view is tied to.
    HWND m_hTied = nullptr;
};
