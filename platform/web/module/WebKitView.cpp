/*
 * Wraps one WebKitGTK web view and turns its signals into the reports and questions of the base
 * class. StartEngine has to run before the first view is made, as the constructor builds on the
 * shared context. Navigations are decided in OnDecidePolicy, and windows a script opens come to
 * OnCreate. DecideResponse and OnDownloadStarted share m_allowedDownload, so that one download is
 * not asked about twice. An injected script sends clicks to OnClickMessage, and UpdatePlacement
 * puts the widget in place whenever the window or the rectangle is set.
 */
#include "platform/web/module/WebKitView.h"

#include "platform/backend/gtk/VirtualKeys.h"
#include "platform/ui/Backend.h"

#include <algorithm>
#include <cstdio>

namespace {

// The widget carries its WebKitView under this key for OnDownloadStarted, whose signal comes from
// the shared context and so has no view as its user data.
constexpr const char* kViewKey = "corvane-web-view";
// The same name is spelled out in kClickScript and in the signal the constructor connects; all
// three must agree, or no click arrives.
constexpr const char* kClickChannel = "corvaneClick";
// Must stay the character kClickScript joins the ids with, as OnClickMessage splits on it.
constexpr char kIdSeparator = '\x1f';

// Reports every click with the ids from the clicked element up to the root, so a
// click inside an element counts as a click on it.
constexpr const char* kClickScript = R"(document.addEventListener('click', function (event) {
  var ids = [];
  for (var node = event.target; node; node = node.parentNode)
    if (node.id) ids.push(String(node.id));
  window.webkit.messageHandlers.corvaneClick.postMessage(ids.join('\u001f'));
}, true);)";

WebKitWebContext* g_context = nullptr;

wkeNavigationType TypeOf(WebKitNavigationType type)
{
    switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        return WKE_NAVIGATION_TYPE_LINKCLICK;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        return WKE_NAVIGATION_TYPE_FORMSUBMITTE;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return WKE_NAVIGATION_TYPE_BACKFORWARD;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return WKE_NAVIGATION_TYPE_RELOAD;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return WKE_NAVIGATION_TYPE_FORMRESUBMITT;
    default:
        return WKE_NAVIGATION_TYPE_OTHER;
    }
}

// Handles "decide-destination"; TRUE keeps WebKit from going on to choose a destination itself.
gboolean CancelDownload(WebKitDownload* download, gchar*, gpointer)
{
    webkit_download_cancel(download);
    return TRUE;
}

} // namespace

void WebKitView::StartEngine()
{
    // A further call keeps the context, which existing views may be using, and does not connect
    // the download signal twice.
    if (g_context != nullptr)
        return;
    g_context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(g_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // Pages reach only the addresses they name, never through a proxy of the environment.
    webkit_website_data_manager_set_network_proxy_settings(webkit_web_context_get_website_data_manager(g_context),
                                                           WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
    g_signal_connect(g_context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

WebKitView::WebKitView()
{
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    // Without this the inspector that SetDebugConfig shows is not available.
    webkit_settings_set_enable_developer_extras(settings, TRUE);
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    m_content = webkit_user_content_manager_new();
    // Connected before the channel is registered, so no message can come while nobody listens.
    g_signal_connect(m_content, "script-message-received::corvaneClick", G_CALLBACK(OnClickMessage), this);
    webkit_user_content_manager_register_script_message_handler(m_content, kClickChannel);
    // At document start the listener is in place before the page's own scripts run. Its last
    // argument, true, selects the capture phase, so it hears a click even when the clicked
    // element's handler stops the event.
    WebKitUserScript* script = webkit_user_script_new(kClickScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(m_content, script);
    webkit_user_script_unref(script);

    // The context and the content manager can be given only at construction, so both are passed
    // here rather than set later.
    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", g_context, "settings", settings,
                                          "user-content-manager", m_content, nullptr));
    g_object_unref(settings);
    // A new widget's reference is floating; sinking it makes it this object's own, so the widget
    // survives being taken out of a container until the destructor lets go.
    g_object_ref_sink(m_view);
    g_object_set_data(G_OBJECT(m_view), kViewKey, this);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(m_view, "create", G_CALLBACK(OnCreate), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(m_view, "notify::title", G_CALLBACK(OnTitle), this);
    g_signal_connect(m_view, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(m_view, "print", G_CALLBACK(OnPrint), this);
    gtk_widget_show(GTK_WIDGET(m_view));
}

WebKitView::~WebKitView()
{
    Backend::Get().RemoveNative(m_view);
    // The handlers and the key go before the load is stopped and the widget destroyed, so no
    // signal from those steps can reach an object that is being torn down.
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_content, this);
    g_object_set_data(G_OBJECT(m_view), kViewKey, nullptr);
    webkit_web_view_stop_loading(m_view);
    gtk_widget_destroy(GTK_WIDGET(m_view));
    g_object_unref(m_view);
    g_object_unref(m_content);
}

void WebKitView::SetHandle(HWND window)
{
    WebView::SetHandle(window);
    UpdatePlacement();
}

void WebKitView::Place(const RECT* rect)
{
    // From the first call on, even one with null, the view no longer fills the client area, and
    // nothing here turns that back on.
    m_clientArea = false;
    m_rect = rect != nullptr ? std::optional<RECT>(*rect) : std::nullopt;
    UpdatePlacement();
}

void WebKitView::UpdatePlacement()
{
    if (Window() == nullptr) {
        Backend::Get().RemoveNative(m_view);
        return;
    }
    Backend::NativePlacement placement;
    placement.window = Window();
    placement.wholeClient = m_clientArea;
    // Before any Place the widget is shown over the whole client area; after Place with a
    // rectangle it is shown there; after Place with null both conditions are false and it is
    // hidden.
    placement.shown = m_clientArea || m_rect.has_value();
    if (m_rect)
        placement.rect = *m_rect;
    Backend::Get().PlaceNative(m_view, placement);
}

void WebKitView::LoadUrl(const std::string& url)
{
    // Allowed addresses are asked about once, when WebKit decides on them.
    if (!AllowedAddress(url)) {
        // The answer is not used: the address is not handed to WebKit either way.
        MayNavigate(url, true, "a load");
        return;
    }
    webkit_web_view_load_uri(m_view, url.c_str());
}

// Without a base address the page counts as about:blank, so relative links in it have nothing to
// resolve against.
void WebKitView::LoadHtml(const std::string& html) { webkit_web_view_load_html(m_view, html.c_str(), nullptr); }

void WebKitView::Resize(int width, int height)
{
    // Only remembered for ViewDC, which makes the picture anew when next asked; the widget's own
    // size comes from its placement.
    m_width = width;
    m_height = height;
}

HDC WebKitView::ViewDC()
{
    // Fill raises a size below 1 to 1, so the comparison has to as well: with a width of 0 the
    // picture is 1 wide, and comparing with 0 would rebuild it at every call.
    if (m_picture.Dc() == nullptr || m_picture.Width() != std::max(1, m_width) ||
        m_picture.Height() != std::max(1, m_height))
        m_picture.Fill(m_width, m_height, 0);
    return m_picture.Dc();
}

void WebKitView::SetFocus()
{
    // A widget without a parent is in no window, so there is no focus for it to take.
    if (gtk_widget_get_parent(GTK_WIDGET(m_view)) != nullptr)
        gtk_widget_grab_focus(GTK_WIDGET(m_view));
}

void WebKitView::KillFocus()
{
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(m_view));
    // For a widget without a parent the toplevel is the widget itself, hence the window test. The
    // focus is cleared only if the view holds it, so another widget keeps its own.
    if (GTK_IS_WINDOW(top) && gtk_window_get_focus(GTK_WINDOW(top)) == GTK_WIDGET(m_view))
        gtk_window_set_focus(GTK_WINDOW(top), nullptr);
}

void WebKitView::SetDebugConfig(const std::string& name, const std::string& value)
{
    if (name == "showDevTools")
        webkit_web_inspector_show(webkit_web_view_get_inspector(m_view));
}

gboolean WebKitView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self)
{
    auto* view = static_cast<WebKitView*>(self);
    bool goOn = true;
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        goOn = view->DecideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision), false);
        break;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        goOn = view->DecideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision), true);
        break;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        // DecideResponse has already settled the decision when it answers false, so this returns
        // here and does not reach the ignore below.
        return view->DecideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision)) ? FALSE : TRUE;
    default:
        return FALSE;
    }
    // FALSE leaves the decision to WebKit's default, which goes ahead. A refusal takes both steps:
    // ignoring the decision and answering TRUE, that it has been dealt with.
    if (goOn)
        return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

bool WebKitView::DecideNavigation(WebKitNavigationPolicyDecision* decision, bool newWindow)
{
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string url = uri != nullptr ? uri : "";
    // A new window is never WebKit's: the host may give a view of its own for it.
    if (newWindow) {
        // The false that follows makes OnDecidePolicy ignore the decision, so WebKit does not go
        // on to emit "create" and the same window is not announced again by OnCreate.
        NewWindow(url, TypeOf(webkit_navigation_action_get_navigation_type(action)));
        return false;
    }
    // WebKit does not say which frame a navigation is for; the host hears of each.
    return MayNavigate(url, true, webkit_navigation_action_is_redirect(action) ? "a redirect" : "a navigation");
}

bool WebKitView::DecideResponse(WebKitResponsePolicyDecision* decision)
{
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    const char* disposition = headers != nullptr ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
    // Only the first ten characters count, in any letter case, because parameters may follow, as
    // in "Attachment; filename=a.pdf".
    const bool attachment = disposition != nullptr && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
    if (!attachment && webkit_response_policy_decision_is_mime_type_supported(decision))
        return true;
    const char* uri = webkit_uri_response_get_uri(response);
    const std::string url = uri != nullptr ? uri : "";
    if (MayDownload(url)) {
        // Kept for OnDownloadStarted, which the download made on the next line reaches; without it
        // the same download would be asked about again.
        m_allowedDownload = url;
        webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decision));
    } else {
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    }
    return false;
}

void WebKitView::OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    WebKitWebView* source = webkit_download_get_web_view(download);
    auto* view = source != nullptr ? static_cast<WebKitView*>(g_object_get_data(G_OBJECT(source), kViewKey)) : nullptr;
    const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
    const std::string url = uri != nullptr ? uri : "";
    bool allowed = false;
    // The permission serves one download: it is cleared when used, so a second one from the same
    // address is asked about. A download that belongs to no view stays refused.
    if (view != nullptr && !view->m_allowedDownload.empty() && view->m_allowedDownload == url) {
        view->m_allowedDownload.clear();
        allowed = true;
    } else if (view != nullptr) {
        allowed = view->MayDownload(url);
    }
    // Cancelled before it has a destination, so nothing is written.
    if (!allowed)
        g_signal_connect(download, "decide-destination", G_CALLBACK(CancelDownload), nullptr);
}

GtkWidget* WebKitView::OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self)
{
    // A script's window.open comes here without a policy decision first.
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    static_cast<WebKitView*>(self)->NewWindow(uri != nullptr ? uri : "",
                                              TypeOf(webkit_navigation_action_get_navigation_type(action)));
    // Null tells WebKit that no view was made, so it opens none.
    return nullptr;
}

void WebKitView::OnLoadChanged(WebKitWebView* webView, WebKitLoadEvent event, gpointer self)
{
    // At commit the address is final, with redirects behind it; an earlier event could report one
    // that never becomes the page.
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    const char* uri = webkit_web_view_get_uri(webView);
    static_cast<WebKitView*>(self)->ReportUrl(uri != nullptr ? uri : "");
}

void WebKitView::OnTitle(GObject* object, GParamSpec*, gpointer self)
{
    const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(object));
    static_cast<WebKitView*>(self)->ReportTitle(title != nullptr ? title : "");
}

gboolean WebKitView::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self)
{
    // A key the page leaves alone comes back once more, handed on to the widgets
    // around the view: the same event, told once.
    auto* view = static_cast<WebKitView*>(self);
    // A held key repeats with the same key value but a new time, so each repeat is still reported;
    // only the returning event matches both.
    const std::pair<guint32, guint> pressed{event->time, event->keyval};
    if (pressed == view->m_lastKey)
        return FALSE;
    view->m_lastKey = pressed;
    if (const UINT key = VirtualKeys::FromEvent(event))
        view->ReportKeyDown(key);
    return FALSE;
}

gboolean WebKitView::OnPrint(WebKitWebView* webView, WebKitPrintOperation*, gpointer self)
{
    // WebKit's own answer is GTK's modal print dialog, over the whole program and
    // asked for again by a page after every Cancel; the page goes on as if cancelled.
    // A page that keeps asking is logged once.
    auto* view = static_cast<WebKitView*>(self);
    const char* uri = webkit_web_view_get_uri(webView);
    const std::string url = uri != nullptr ? uri : "";
    // Only the last address is kept: requests from pages A, A, B and A give three log lines.
    if (view->m_printRefusedFor != url) {
        view->m_printRefusedFor = url;
        std::fprintf(stderr, "corvane: web view refused the print request of \"%s\"\n", LoggedAddress(url).c_str());
    }
    return TRUE;
}

void WebKitView::OnClickMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self)
{
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // The page's own scripts can post to this channel too, so the value need not be a string.
    if (!jsc_value_is_string(value))
        return;
    gchar* text = jsc_value_to_string(value);
    std::vector<std::string> ids;
    std::string joined = text != nullptr ? text : "";
    g_free(text);
    size_t start = 0;
    // "a" and "b" with the separator between them make a text of size 3: the first turn takes "a"
    // and sets start to 2, the second finds no separator, takes "b" up to 3 and sets start to 4,
    // which ends the loop. An empty text, from a click with no ids above it, gives an empty list
    // rather than one empty id.
    while (!joined.empty() && start <= joined.size()) {
        const size_t end = std::min(joined.find(kIdSeparator, start), joined.size());
        ids.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    static_cast<WebKitView*>(self)->ReportClick(ids);
}
