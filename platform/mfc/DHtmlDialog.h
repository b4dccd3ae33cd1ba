#pragma once
// A dialog that shows a web page: a browser child window over its client area
// holds one view of the web engine, paints the view's picture and forwards its
// input by the engine's fire calls (on the desktop the page is a native widget
// that takes its input itself). It starts from the HTML resource of its id
// (resources/html/<id>.html), goes where Navigate says, asks OnBeforeNavigate
// before every navigation, and calls the handlers of its event map for clicks on
// page elements by id. Without a usable engine it shows its background only.
#include "platform/mfc/Dialog.h"
#include "platform/web/Wke.h"

#include <string>
#include <vector>

// A page element as the event-map handlers see it.
struct IHTMLElement {
    std::wstring id;
};

class CDHtmlDialog : public CDialog {
public:
    CDHtmlDialog(UINT templateId, UINT htmlResourceId, CWnd* parent = nullptr);
    ~CDHtmlDialog() override;

    BOOL OnInitDialog() override;
    // Goes to the address (an address without a scheme is taken as http); an empty
    // one leaves the page as it is. The other arguments are not used.
    void Navigate(LPCWSTR url, DWORD flags = 0, LPCWSTR targetFrame = nullptr, LPCWSTR headers = nullptr,
                  LPVOID postData = nullptr, DWORD postDataLength = 0);
    // Asked before the page or one of its frames goes to `url`; FALSE cancels.
    virtual BOOL OnBeforeNavigate(LPCWSTR url, bool topFrame);
    // A new document is shown.
    virtual void OnDocumentComplete(LPCWSTR url) {}

    HWND BrowserWindow() const { return m_browser; }
    wkeWebView View() const { return m_view; }

    UINT m_nHtmlResID = 0;

    using DHtmlEventHandler = HRESULT (CDHtmlDialog::*)(IHTMLElement* element);
    struct DHtmlEventMapEntry {
        const wchar_t* elementId;
        DHtmlEventHandler handler;
    };

protected:
    // The click handlers by element id, ended by an entry without one.
    virtual const DHtmlEventMapEntry* GetDHtmlEventMap() const { return nullptr; }

    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    static LRESULT BrowserProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnBrowserMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void PaintBrowser();
    void CreateView();
    void DestroyView();
    void OnElementClick(const std::vector<std::wstring>& ids);

    static void OnUrlChanged(wkeWebView, void* self, const wkeString url);
    static void OnPaintUpdated(wkeWebView, void* self, const HDC, int x, int y, int cx, int cy);
    static wkeWebView OnCreateView(wkeWebView, void*, wkeNavigationType, const wkeString, const wkeWindowFeatures*);
    static bool OnDownload(wkeWebView, void*, const char*);
    static bool OnBeforeNavigateThunk(wkeWebView, void* self, const utf8* url, bool topFrame);
    static void OnElementClickThunk(wkeWebView, void* self, const utf8* const* ids, int count);

    HWND m_browser = nullptr;
    wkeWebView m_view = nullptr;
};

#define DECLARE_DHTML_EVENT_MAP()                                                                                      \
protected:                                                                                                             \
    const DHtmlEventMapEntry* GetDHtmlEventMap() const override;

#define BEGIN_DHTML_EVENT_MAP(theClass)                                                                                \
    const CDHtmlDialog::DHtmlEventMapEntry* theClass::GetDHtmlEventMap() const                                        \
    {                                                                                                                  \
        using ThisClass = theClass;                                                                                    \
        static const DHtmlEventMapEntry entries[] = {

#define DHTML_EVENT_ONCLICK(elementId, handler)                                                                        \
    {elementId, static_cast<CDHtmlDialog::DHtmlEventHandler>(&ThisClass::handler)},

#define END_DHTML_EVENT_MAP()                                                                                          \
    {nullptr, nullptr}                                                                                                 \
    }                                                                                                                  \
    ;                                                                                                                  \
    return entries;                                                                                                    \
    }
