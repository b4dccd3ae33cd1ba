#pragma once
// A windowless control. Controls form a tree inside one host (SHostWnd), which owns
// the one platform window: the host takes the input, keeps the focused, captured
// and hovered control and paints the tree into its surface. Rectangles are in the
// host's client coordinates. A window owns its children and deletes them with itself.
//
// Messages reach a control through ProcessSwndMessage, which a subclass overrides
// to take a message or pass it on to its base: WM_CREATE, WM_DESTROY, WM_SIZE,
// WM_PAINT (wParam: the IRenderTarget*), WM_SETFOCUS, WM_KILLFOCUS, the mouse
// messages (lParam: the point in host client coordinates), WM_MOUSEHOVER,
// WM_MOUSELEAVE, WM_KEYDOWN, WM_KEYUP, WM_CHAR and WM_IME_STARTCOMPOSITION, and
// WM_SHOWWINDOW (wParam: shown with all its ancestors) to a window and its whole
// subtree whenever one of them is shown or hidden.
// Everything runs on the UI thread.
#include "platform/soui/SEventSet.h"
#include "platform/soui/SLayoutPos.h"
#include "platform/soui/SObject.h"
#include "platform/soui/SRenderTarget.h"
#include "platform/soui/SwndStyle.h"
#include "platform/ui/WinUser.h"

#include <string>
#include <vector>

namespace SOUI {

class SHostWnd;
class SSkinObjBase;

// State bits of a window.
constexpr DWORD WndState_Normal = 0x00;
constexpr DWORD WndState_Hover = 0x01;
constexpr DWORD WndState_PushDown = 0x02;
constexpr DWORD WndState_Check = 0x04;
constexpr DWORD WndState_Invisible = 0x08;
constexpr DWORD WndState_Disable = 0x10;

// GetWindow codes.
enum { GSW_FIRSTCHILD = 0, GSW_LASTCHILD, GSW_PREVSIBLING, GSW_NEXTSIBLING, GSW_PARENT };

// The dialog code of a control that wants every key, Tab included.
constexpr UINT SC_WANTALLKEYS = 0xFFFF;

class SWindow : public SObject {
    SOUI_CLASS_NAME(SWindow, SObject, L"window")
public:
    SWindow();
    ~SWindow() override;
    SWindow(const SWindow&) = delete;
    SWindow& operator=(const SWindow&) = delete;

    // --- Tree
    // Takes the child; it joins this window's host. After null means first, the
    // default last.
    void InsertChild(SWindow* child, SWindow* after = reinterpret_cast<SWindow*>(-1));
    // Sends WM_DESTROY through the child's subtree, then deletes it.
    bool DestroyChild(SWindow* child);
    void DestroyAllChildren();
    // Unlinks the child without destroying it; the caller owns it then.
    bool RemoveChild(SWindow* child);
    SWindow* GetParent() const { return m_parent; }
    SWindow* GetWindow(int code) const;
    SWindow* GetNextSibling() const { return GetWindow(GSW_NEXTSIBLING); }
    SWindow* GetPrevSibling() const { return GetWindow(GSW_PREVSIBLING); }
    int GetChildrenCount() const { return static_cast<int>(m_children.size()); }
    SWindow* GetChild(int index) const;
    SHostWnd* GetHostWnd() const { return m_host; }
    HWND GetHostHwnd() const;
    // Builds children from the element's child elements (window tags, "include").
    virtual BOOL CreateChildren(SXmlNode node);
    // One child from an element; null for an unknown tag (logged).
    SWindow* CreateChild(SXmlNode node);
    BOOL InitFromXml(SXmlNode node) override;

    // --- Lookup: depth -1 searches the whole subtree.
    SWindow* FindChildByName(const std::wstring& name, int depth = -1) const;
    SWindow* FindChildByID(int id, int depth = -1) const;
    // Null, with one log line, when the name is missing or the window is of another class.
    template <class T>
    T* FindChildByName2(const std::wstring& name, int depth = -1) const
    {
        return static_cast<T*>(Typed(FindChildByName(name, depth), T::GetClassName(), name));
    }
    template <class T>
    T* FindChildByID2(int id, int depth = -1) const
    {
        return static_cast<T*>(Typed(FindChildByID(id, depth), T::GetClassName(), std::to_wstring(id)));
    }

    int GetID() const override { return m_id; }
    void SetID(int id) { m_id = id; }
    std::wstring GetName() const override { return m_name; }
    void SetName(const std::wstring& name) { m_name = name; }
    ULONG_PTR GetUserData() const { return m_userData; }
    void SetUserData(ULONG_PTR data) { m_userData = data; }

    // --- State
    DWORD GetState() const { return m_state; }
    // Returns the state before; with update the window redraws when it changed.
    DWORD ModifyState(DWORD add, DWORD remove, bool update = false);
    // With checkParent, also every ancestor.
    BOOL IsVisible(BOOL checkParent = FALSE) const;
    void SetVisible(BOOL visible, BOOL update = TRUE);
    BOOL IsDisabled(BOOL checkParent = FALSE) const;
    void EnableWindow(BOOL enable, BOOL update = TRUE);
    BOOL IsChecked() const { return (m_state & WndState_Check) != 0; }
    void SetCheck(BOOL checked);
    BOOL IsFocusable() const;
    void SetFocusable(BOOL focusable) { m_focusable = focusable != FALSE; }
    void SetFocus();
    void KillFocus();
    BOOL IsFocused() const;
    void SetCapture();
    void ReleaseCapture();
    BOOL IsMouseRelay() const { return m_mouseRelay; }

    // --- Geometry and painting
    RECT GetWindowRect() const { return m_rect; }
    void GetWindowRect(RECT* rect) const { *rect = m_rect; }
    // The window rectangle less the margin.
    virtual RECT GetClientRect() const;
    void GetClientRect(RECT* rect) const { *rect = GetClientRect(); }
    // Places the window (sending WM_SIZE) and lays out its children.
    void Move(const RECT& rect);
    void SetPos(const std::wstring& pos);
    // Lays the children out again in the client rectangle.
    virtual void UpdateChildrenPosition();
    // The size the window wants when the layout gives none: its text, or its skin.
    virtual SIZE GetDesiredSize(int width = -1, int height = -1);
    void Invalidate();
    void InvalidateRect(const RECT& rect);
    // Paints this window and its visible children inside the render target's clip.
    void PaintTree(IRenderTarget* rt);
    // The deepest visible, enabled window at the point (this one when no child is).
    virtual SWindow* SwndFromPoint(POINT point);

    // --- Text and style
    // The shown text: translated in the host's context unless raw is asked for.
    virtual std::wstring GetWindowText(BOOL raw = FALSE) const;
    virtual void SetWindowText(const std::wstring& text);
    // The source translated in the host's translator context.
    std::wstring tr(const std::wstring& source) const;
    SwndStyle& GetStyle() { return m_style; }
    SSkinObjBase* GetBkgndSkin() const { return m_bkgndSkin; }
    int GetScale() const { return 100; }

    // --- Messages
    LRESULT SendSwndMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL* handled = nullptr);
    virtual BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The cursor query: true when the window set a cursor.
    virtual BOOL OnSetCursor(const POINT& point);
    // DLGC_* bits; SC_WANTALLKEYS keeps Tab for the control.
    virtual UINT OnGetDlgCode() { return 0; }

    // --- Events
    SEventSet* GetEventSet() { return &m_eventSet; }
    bool subscribeEvent(int id, const SSubscriber& subscriber) { return m_eventSet.subscribeEvent(id, subscriber); }
    // To the subscribers, then, unless a subscriber took it, up to the host's event map.
    BOOL FireEvent(EventArgs& evt);
    BOOL FireCommand();

    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

protected:
    HRESULT AfterAttribute(const std::wstring& name, const std::wstring& value, BOOL loading,
                           HRESULT result) override;

    // Message handlers of the default ProcessSwndMessage.
    virtual int OnCreate(LPVOID) { return 0; }
    virtual void OnDestroy() {}
    virtual void OnSize(UINT type, SIZE size) {}
    virtual void OnPaint(IRenderTarget* rt);
    virtual void OnSetFocus() { Invalidate(); }
    virtual void OnKillFocus() { Invalidate(); }
    virtual void OnMouseHover(WPARAM flags, POINT point);
    virtual void OnMouseLeave();
    virtual void OnMouseMove(UINT flags, POINT point) {}
    virtual void OnLButtonDown(UINT flags, POINT point);
    virtual void OnLButtonUp(UINT flags, POINT point);
    virtual void OnLButtonDblClk(UINT flags, POINT point) { OnLButtonDown(flags, point); }
    // False passes the key on (the host then handles Tab and the dialog keys).
    virtual BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) { return FALSE; }
    virtual BOOL OnKeyUp(UINT key, UINT repeat, UINT flags) { return FALSE; }
    virtual BOOL OnChar(UINT character, UINT repeat, UINT flags) { return FALSE; }
    // After every change of the state bits (ModifyState).
    virtual void OnStateChanged(DWORD oldState, DWORD newState) {}

    // The paint steps of subclasses: font and text colour of the state selected
    // before, put back after.
    struct SPainter {
        HFONT oldFont = nullptr;
        COLORREF oldTextColor = CLR_INVALID;
    };
    void BeforePaint(IRenderTarget* rt, SPainter& painter);
    void AfterPaint(IRenderTarget* rt, SPainter& painter);
    // The style index of the present state: 0 normal, 1 hover, 2 push, 3 disable.
    int StyleState() const;
    void DrawText(IRenderTarget* rt, const std::wstring& text, RECT rect, UINT format);
    void DrawBkgnd(IRenderTarget* rt);

private:
    friend class SHostWnd;
    static SWindow* Typed(SWindow* found, const wchar_t* className, const std::wstring& key);
    void SetHost(SHostWnd* host);
    void SendDestroy();
    void NotifyShown();
    void Relayout();
    bool ApplyClass(const std::wstring& name, BOOL loading);

    SHostWnd* m_host = nullptr;
    SWindow* m_parent = nullptr;
    std::vector<SWindow*> m_children;
    int m_id = 0;
    std::wstring m_name;
    ULONG_PTR m_userData = 0;
    DWORD m_state = WndState_Normal;
    bool m_focusable = false;
    BOOL m_mouseRelay = FALSE;
    RECT m_rect{0, 0, 0, 0};
    RECT m_margin{0, 0, 0, 0};
    SLayoutPos m_pos;
    std::wstring m_text;
    SwndStyle m_style;
    SSkinObjBase* m_bkgndSkin = nullptr;
    SEventSet m_eventSet;
};

} // namespace SOUI
