#pragma once
// A host: the one platform window of a tree of windowless controls, built from an
// XML layout, and the tree's root window. The layout's root element <SOUI> carries
// the host's attributes (width, height, title, trCtx, margin, translucent, ...);
// its child <root> (or the element itself) holds the controls.
//
// Every message of the platform window goes first to ProcessWindowMessage, which a
// user overrides; what it leaves (returns FALSE) the kit handles: layout on
// WM_SIZE, painting, mouse routing with hover and capture, keys to the focused
// control (OnKeyEvent), WM_CHAR and input-method messages to the focused control,
// and the timeline. Events that no subscriber took bubble up to _HandleEvent.
// Create() sends no WM_INITDIALOG; a user sends one after creation when it wants it.
// Native child windows (WS_CHILD platform windows) may live in a host made with
// WS_CLIPCHILDREN: the kit's painting leaves them out and they draw themselves.
// A translucent layout is drawn opaque; the attribute is read and kept.
#include "platform/soui/ITimelineHandler.h"
#include "platform/soui/SWindow.h"

#include <string>
#include <vector>

namespace SOUI {

class SHostWnd : public SWindow {
    SOUI_CLASS_NAME(SHostWnd, SWindow, L"hostwnd")
public:
    explicit SHostWnd(const std::wstring& layoutName = L"");
    ~SHostWnd() override;

    // The platform window, hidden, at the layout's size unless a size is given.
    // Null when the layout does not load; a host without a layout name starts empty.
    HWND Create(HWND owner, DWORD style = WS_POPUP | WS_CLIPCHILDREN, DWORD exStyle = 0, int x = 0, int y = 0,
                int width = 0, int height = 0);
    BOOL DestroyWindow();
    BOOL ShowWindow(int command);
    // Centres on the relative window, or on the desktop.
    void CenterWindow(HWND relative = nullptr);
    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    SIZE GetLayoutSize() const { return m_layoutSize; }
    BOOL IsTranslucent() const { return m_translucent; }

    // --- What users override
    // Sees every message first; TRUE with result set keeps it from the kit.
    virtual BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId = 0)
    {
        return FALSE;
    }
    // Events of the tree that no subscriber took, and the notify center's events.
    virtual BOOL _HandleEvent(EventArgs* evt) { return FALSE; }

    // --- The kit's handling, for users' message maps
    // A key message to the focused control; Tab (WM_KEYDOWN) then moves the focus,
    // unless the focused control wants every key. TRUE when consumed.
    BOOL OnKeyEvent(UINT message, WPARAM wParam, LPARAM lParam);
    // The kit's own handling of a message.
    LRESULT DefHostMessage(UINT message, WPARAM wParam, LPARAM lParam);

    const std::wstring& GetTranslatorContext() const { return m_trCtx; }
    void SetTranslatorContext(const std::wstring& context) { m_trCtx = context; }
    SWindow* GetFocused() const { return m_focus; }
    void SetFocusedSwnd(SWindow* window);
    SWindow* GetCaptured() const { return m_capture; }
    void SetCaptureSwnd(SWindow* window);
    SWindow* GetHover() const { return m_hover; }

    // The timeline: a platform timer that runs only while a handler is registered.
    void RegisterTimelineHandler(ITimelineHandler* handler);
    void UnregisterTimelineHandler(ITimelineHandler* handler);
    bool IsTimelineRunning() const { return !m_timeline.empty(); }
    static constexpr UINT kTimelineInterval = 10;

    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

    // The procedure of the host window class (the application registers it).
    static LRESULT HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

protected:
    // WM_CLOSE left to the kit: a host destroys its window.
    virtual void OnKitClose() { DestroyWindow(); }
    // A WM_KEYDOWN no control consumed (the dialog's Esc).
    virtual void OnUnconsumedKey(UINT key) {}
    // An event that bubbled up: the event map, then the kit (the dialog's buttons).
    virtual void OnFireEvent(EventArgs& evt);

private:
    friend class SWindow;
    void InvalidateHostRect(const RECT& rect);
    void OnSwndGone(SWindow* window);
    void OnSwndHidden(SWindow* window);
    void OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void SetHover(SWindow* window, WPARAM flags, POINT point);
    void MoveFocus(bool backwards);
    void Paint();
    void Tick();
    LRESULT ToFocused(UINT message, WPARAM wParam, LPARAM lParam);

    std::wstring m_layoutName;
    std::wstring m_trCtx;
    std::wstring m_title;
    SIZE m_layoutSize{0, 0};
    BOOL m_translucent = FALSE;
    SWindow* m_focus = nullptr;
    SWindow* m_capture = nullptr;
    SWindow* m_hover = nullptr;
    bool m_implicitCapture = false;
    bool m_trackingLeave = false;
    bool m_goneDuringDispatch = false;
    std::vector<ITimelineHandler*> m_timeline;
};

} // namespace SOUI
