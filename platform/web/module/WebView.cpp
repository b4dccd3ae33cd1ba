/*
 * Carries events from a page to the host's callbacks and decides which navigations, downloads and
 * new windows may go on. An engine asks MayNavigate() or MayDownload() before it acts and uses the
 * Report methods to tell the host what happened. They all read the callbacks struct that the
 * exported setters fill, and a missing callback means silence for a report, refusal for a download
 * or new window, and no objection for a navigation. Text for the host is converted to wide strings
 * that live only as long as the call.
 */
#include "platform/web/module/WebView.h"

#include "platform/base/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr size_t kLoggedLength = 200;

std::string SchemeOf(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for bytes above 0x7F.
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.')
            return {};
        c = static_cast<char>(std::tolower(byte));
    }
    return scheme;
}

} // namespace

// Control characters become question marks, so an address with a line break cannot start a log
// line of its own. An address of 250 bytes is shown as its first 200 and three dots.
std::string LoggedAddress(const std::string& url)
{
    std::string shown = url.substr(0, kLoggedLength);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return url.size() > kLoggedLength ? shown + "..." : shown;
}

bool WebView::AllowedAddress(const std::string& url)
{
    const std::string scheme = SchemeOf(url);
    if (scheme == "http" || scheme == "https")
        return true;
    if (scheme != "about")
        return false;
    // Skips "about:", which is 6 characters. The scheme was found, so the colon is there and
    // substr() cannot throw. The whole rest must match: "about:blank#x" is refused.
    std::string rest = url.substr(6);
    std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return std::tolower(c); });
    return rest == "blank";
}

bool WebView::MayNavigate(const std::string& url, bool topFrame, const char* how)
{
    // The host is asked even about addresses that the rule below refuses. Its no is final and not
    // logged; its yes does not override the rule.
    if (callbacks.beforeNavigate != nullptr &&
        !callbacks.beforeNavigate(this, callbacks.beforeNavigateParam, url.c_str(), topFrame))
        return false;
    if (AllowedAddress(url))
        return true;
    std::fprintf(stderr, "corvane: web view refused %s to \"%s\": only http, https and about:blank are opened\n", how,
                 LoggedAddress(url).c_str());
    return false;
}

bool WebView::MayDownload(const std::string& url)
{
    const bool allowed = callbacks.download != nullptr && callbacks.download(this, callbacks.downloadParam, url.c_str());
    if (!allowed)
        std::fprintf(stderr, "corvane: web view cancelled the download of \"%s\"\n", LoggedAddress(url).c_str());
    return allowed;
}

bool WebView::NewWindow(const std::string& url, wkeNavigationType type)
{
    if (callbacks.createView == nullptr)
        return false;
    CorvaneWebString text{Utf8BytesToWide(url)};
    const wkeWindowFeatures features{};
    const wkeWebView given = callbacks.createView(this, callbacks.createViewParam, type, &text, &features);
    if (given == nullptr)
        return false;
    WebView* target = From(given);
    // The address is checked by the view that will load it, so that view's beforeNavigate callback
    // is asked, not this one's. A refusal leaves the host's view unloaded but still returns true.
    if (target->MayNavigate(url, true, "a new window"))
        target->LoadUrl(url);
    return true;
}

void WebView::ReportUrl(const std::string& url)
{
    if (callbacks.url == nullptr)
        return;
    CorvaneWebString text{Utf8BytesToWide(url)};
    callbacks.url(this, callbacks.urlParam, &text);
}

void WebView::ReportTitle(const std::string& title)
{
    if (callbacks.title == nullptr)
        return;
    CorvaneWebString text{Utf8BytesToWide(title)};
    callbacks.title(this, callbacks.titleParam, &text);
}

void WebView::ReportPaint(HDC dc, int x, int y, int width, int height)
{
    if (callbacks.paint != nullptr)
        callbacks.paint(this, callbacks.paintParam, dc, x, y, width, height);
}

void WebView::ReportClick(const std::vector<std::string>& ids)
{
    if (callbacks.click == nullptr)
        return;
    // The pointers borrow from ids and end with this call, so the host must copy what it keeps.
    std::vector<const utf8*> pointers;
    for (const std::string& id : ids)
        pointers.push_back(id.c_str());
    callbacks.click(this, callbacks.clickParam, pointers.data(), static_cast<int>(pointers.size()));
}

void WebView::ReportKeyDown(unsigned virtualKey)
{
    if (callbacks.keyDown != nullptr)
        callbacks.keyDown(this, callbacks.keyDownParam, virtualKey);
}
