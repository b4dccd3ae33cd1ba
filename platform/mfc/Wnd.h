#pragma once
// The window object of the framework: one C++ object per window, attached to its
// handle. Messages go WindowProc -> the message map -> DefWindowProc (the window's
// previous procedure). Subclassing a window that exists (a template's control)
// puts the object's procedure in front of the control's own.
#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/Rect.h"

#include <string>

class CDataExchange;
class CMenu;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The object attached to the handle, else a temporary one (alive while the
    // window lives and no longer than the thread).
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    // The procedure every framework window runs.
    static LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The WM_CTLCOLOR* kind (CTLCOLOR_*) of the message being handled.
    static UINT CtlColorKind();
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    BOOL Attach(HWND window);
    HWND Detach();
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creates the window with this object attached from its first message on.
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Asked for each message of this window or its children before it is dispatched;
    // TRUE swallows it.
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual void DoDataExchange(CDataExchange* exchange) {}
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC callback);
    BOOL KillTimer(UINT_PTR id);

    // The window tree.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* parent);
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    void SetWindowText(const std::wstring& text);
    void GetWindowText(std::wstring& text) const;
    std::wstring GetWindowText() const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, const std::wstring& text);
    std::wstring GetDlgItemText(int id) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;

    // Placement and state.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    int SetWindowRgn(HRGN region, BOOL redraw);
    CWnd* SetFocus();
    CWnd* SetCapture();
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetFont(HFONT font, BOOL redraw = TRUE);
    HFONT GetFont() const;
    HICON SetIcon(HICON icon, BOOL big) { return icon; }
    // The window's system menu: items can be added, but the console opens none.
    CMenu* GetSystemMenu(BOOL revert) const;

    HWND m_hWnd = nullptr;

protected:
    friend class CDialog;
    // The first entries of the framework's dispatch: commands and notifications go
    // to the control that sent them first (reflection), then to this map.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A control's chance at what its parent was told about it; the default looks
    // for a reflected entry in the control's own map.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // OnChildNotify of the owner-drawn controls (button, static): a reflected
    // WM_DRAWITEM goes to the control's DrawItem and counts as handled.
    template <class Control>
    BOOL OwnerDrawnChildNotify(Control* control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
    {
        if (message != WM_DRAWITEM)
            return CWnd::OnChildNotify(message, wParam, lParam, result);
        control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result != nullptr)
            *result = TRUE;
        return TRUE;
    }
    virtual void PreSubclassWindow() {}
    // After the window is gone and the object detached; an object that owns itself
    // deletes itself here.
    virtual void PostNcDestroy() {}
    // Default processing of the message being handled.
    LRESULT Default();

    // Handlers of the map entries; each does the default processing.
    int OnCreate(CREATESTRUCT* create);
    void OnDestroy();
    void OnClose();
    void OnPaint();
    void OnNcPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnShowWindow(BOOL show, UINT status);
    void OnTimer(UINT_PTR id);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnNcLButtonUp(UINT hitTest, CPoint point);
    void OnSizing(UINT edge, LPRECT rect);
    void OnExitSizeMove();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    void OnMouseLeave();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnSetFocus(CWnd* oldWindow);
    void OnKillFocus(CWnd* newWindow);
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    void OnSysCommand(UINT id, LPARAM lParam);
    HCURSOR OnQueryDragIcon();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd* window, CPoint point);
    UINT OnGetDlgCode();

    // Around a creation that is not CreateEx's (a dialog from its template): the
    // class to create instead of className, with this object attached from the
    // window's first message.
    std::wstring BeginCreation(LPCWSTR className);
    void EndCreation();

    WNDPROC m_pfnSuper = nullptr;

private:
    struct Pending {
        CWnd* window = nullptr;
        WNDPROC super = nullptr;
    };
    Pending m_savedPending;
    void Hook();
    void Unhook();
};
