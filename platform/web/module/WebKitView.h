#pragma once
// The desktop engine: a WebKitGTK page, a native widget that the GTK backend
// shows over the window given to SetHandle. WebKit takes its input, input method
// and cursor itself, so the fire calls answer "not handled" and the view's
// picture is transparent. Every address the page or the program goes to passes
// WebView::MayNavigate; new windows and downloads ask the host first; a page's
// print request is refused.
#include "platform/web/module/ViewPicture.h"
#include "platform/web/module/WebView.h"

#include <webkit2/webkit2.h>

#include <optional>
#include <utility>

class WebKitView : public WebView {
public:
    WebKitView();
    ~WebKitView() override;

    // The process's one context, ephemeral and without a proxy; made at start-up.
    static void StartEngine();

    void SetHandle(HWND window) override;
    void LoadUrl(const std::string& url) override;
    void LoadHtml(const std::string& html) override;
    void Resize(int width, int height) override;
    void Place(const RECT* rect) override;
    void SetFocus() override;
    void KillFocus() override;
    HDC ViewDC() override;
    void SetDebugConfig(const std::string& name, const std::string& value) override;

private:
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void OnTitle(GObject*, GParamSpec*, gpointer self);
    static gboolean OnPrint(WebKitWebView* webView, WebKitPrintOperation*, gpointer self);
    static void OnClickMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
    static void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer);
    static gboolean OnDecideDestination(WebKitDownload* download, gchar*, gpointer self);
    bool DecideNavigation(WebKitNavigationPolicyDecision* decision, bool newWindow);
    bool DecideResponse(WebKitResponsePolicyDecision* decision);
    void UpdatePlacement();

    WebKitWebView* m_view = nullptr;
    WebKitUserContentManager* m_content = nullptr;
    // The client area until told otherwise; none: hidden.
    bool m_clientArea = true;
    std::optional<RECT> m_rect;
    // A download the host has already allowed at its response.
    std::string m_allowedDownload;
    // The page whose print request was refused last, so that one that keeps asking
    // logs once.
    std::string m_printRefusedFor;
    // The page shows itself: its picture for a host that blends it is clear.
    ViewPicture m_picture;
    int m_width = 1;
    int m_height = 1;
    // The time and key of the last key-down reported.
    std::pair<guint32, guint> m_lastKey{0, 0};
};
