#pragma once
// One web view of the module, whichever engine draws it: the host's callbacks,
// the window it is tied to, and the navigation check every engine runs. The
// engines derive from it; every call comes on the UI thread.
#include "platform/ui/WinUser.h"
#include "platform/web/Wke.h"

#include <string>
#include <vector>

struct CorvaneWebView {
    virtual ~CorvaneWebView() = default;
};
struct CorvaneWebString {
    std::wstring text;
};

class WebView : public CorvaneWebView {
public:
    static WebView* From(wkeWebView view) { return static_cast<WebView*>(view); }

    virtual void SetHandle(HWND window) { m_window = window; }
    virtual void LoadUrl(const std::string& url) = 0;
    virtual void LoadHtml(const std::string& html) = 0;
    virtual void Resize(int width, int height) = 0;
    // Null hides the page.
    virtual void Place(const RECT* rect) {}
    virtual void SetFocus() {}
    virtual void KillFocus() {}
    virtual HDC ViewDC() = 0;
    // Fired input; true when the page used it.
    virtual bool FireMouse(unsigned message, int x, int y, unsigned flags) { return false; }
    virtual bool FireWheel(int x, int y, int delta, unsigned flags) { return false; }
    virtual bool FireKey(unsigned message, unsigned key, unsigned flags) { return false; }
    virtual wkeRect Caret() { return wkeRect{0, 0, 0, 0}; }
    virtual int CursorType() { return 0; }
    virtual void SetDebugConfig(const std::string& name, const std::string& value) {}

    struct Callbacks {
        wkeURLChangedCallback url = nullptr;
        void* urlParam = nullptr;
        wkeTitleChangedCallback title = nullptr;
        void* titleParam = nullptr;
        wkePaintUpdatedCallback paint = nullptr;
        void* paintParam = nullptr;
        wkeCreateViewCallback createView = nullptr;
        void* createViewParam = nullptr;
        wkeDownloadCallback download = nullptr;
        void* downloadParam = nullptr;
        corvaneWebBeforeNavigateCallback beforeNavigate = nullptr;
        void* beforeNavigateParam = nullptr;
        corvaneWebElementClickCallback click = nullptr;
        void* clickParam = nullptr;
        corvaneWebKeyDownCallback keyDown = nullptr;
        void* keyDownParam = nullptr;
    };
    Callbacks callbacks;

    // Whether a navigation may go on: the host's answer first, then the engine's
    // own rule (only http, https and about:blank), refusals logged with `how`.
    bool MayNavigate(const std::string& url, bool topFrame, const char* how);
    // Whether a download may go on: only when the host's callback says so.
    bool MayDownload(const std::string& url);
    // A new window asked for by the page; loads the page into the host's view if
    // it gives one, and says so.
    bool NewWindow(const std::string& url, wkeNavigationType type);
    void ReportUrl(const std::string& url);
    void ReportTitle(const std::string& title);
    void ReportPaint(HDC dc, int x, int y, int width, int height);
    void ReportClick(const std::vector<std::string>& ids);
    void ReportKeyDown(unsigned virtualKey);

    static bool AllowedAddress(const std::string& url);

protected:
    HWND Window() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// The printable form of an outside address for a log line.
std::string LoggedAddress(const std::string& url);
