// The window tree, lookup, state and attributes of a windowless control.
#include "platform/soui/SWindow.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"
#include "platform/soui/SHostWnd.h"
#include "platform/soui/SLogManager.h"
#include "platform/soui/SSkinObjBase.h"
#include "platform/soui/SXmlDoc.h"
#include "platform/soui/StockEvents.h"

#include <algorithm>

namespace SOUI {

SWindow::SWindow() { m_eventSet.addEvent(EventCmd::EventID, L"on_command"); }

// A window owns its children. No WM_DESTROY goes out from here and the host is not told;
// DestroyChild does both before it deletes.
SWindow::~SWindow()
{
    for (SWindow* child : m_children)
        delete child;
}

// Takes ownership of the child. A null after puts it first, and an after that is not among the
// children puts it last.
void SWindow::InsertChild(SWindow* child, SWindow* after)
{
    if (child == nullptr)
        return;
    child->m_parent = this;
    if (after == nullptr) {
        m_children.insert(m_children.begin(), child);
    } else {
        const auto found = std::find(m_children.begin(), m_children.end(), after);
        m_children.insert(found == m_children.end() ? m_children.end() : found + 1, child);
    }
    child->SetHost(m_host);
}

void SWindow::SetHost(SHostWnd* host)
{
    m_host = host;
    for (SWindow* child : m_children)
        child->SetHost(host);
}

// The window is told before its children, so its OnDestroy still finds them. The host hears of
// each window while the object still exists.
void SWindow::SendDestroy()
{
    SendSwndMessage(WM_DESTROY);
    for (SWindow* child : m_children)
        child->SendDestroy();
    if (m_host != nullptr)
        m_host->OnSwndGone(this);
}

bool SWindow::DestroyChild(SWindow* child)
{
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return false;
    // Copied now, because the child is gone when the area is repainted.
    const RECT area = child->m_rect;
    child->SendDestroy();
    // The child's handlers may have changed the list.
    m_children.erase(std::find(m_children.begin(), m_children.end(), child));
    delete child;
    InvalidateRect(area);
    return true;
}

// Detaches the child without destroying it: no WM_DESTROY is sent, and the caller owns the window
// from then on.
bool SWindow::RemoveChild(SWindow* child)
{
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return false;
    if (m_host != nullptr) {
        // The lambda receives itself as an argument because it cannot call itself by name. It
        // tells the host of the child and all descendants, which SendDestroy does on the other
        // path.
        const auto forget = [this](SWindow* window, const auto& self) -> void {
            m_host->OnSwndGone(window);
            for (SWindow* grandchild : window->m_children)
                self(grandchild, self);
        };
        forget(child, forget);
    }
    m_children.erase(found);
    InvalidateRect(child->m_rect);
    child->m_parent = nullptr;
    child->SetHost(nullptr);
    return true;
}

void SWindow::DestroyAllChildren()
{
    while (!m_children.empty())
        DestroyChild(m_children.back());
}

SWindow* SWindow::GetWindow(int code) const
{
    // Steps from this window's place in the parent's list. Among three siblings the last has index
    // 2, so offset 1 gives 3, which is out of range and returns null.
    const auto siblingAt = [this](int offset) -> SWindow* {
        if (m_parent == nullptr)
            return nullptr;
        const auto& siblings = m_parent->m_children;
        const auto found = std::find(siblings.begin(), siblings.end(), this);
        const auto index = (found - siblings.begin()) + offset;
        return index >= 0 && index < static_cast<long>(siblings.size()) ? siblings[static_cast<size_t>(index)]
                                                                          : nullptr;
    };
    switch (code) {
    case GSW_FIRSTCHILD:
        return m_children.empty() ? nullptr : m_children.front();
    case GSW_LASTCHILD:
        return m_children.empty() ? nullptr : m_children.back();
    case GSW_PREVSIBLING:
        return siblingAt(-1);
    case GSW_NEXTSIBLING:
        return siblingAt(1);
    case GSW_PARENT:
        return m_parent;
    default:
        return nullptr;
    }
}

SWindow* SWindow::GetChild(int index) const
{
    return index >= 0 && index < GetChildrenCount() ? m_children[static_cast<size_t>(index)] : nullptr;
}

HWND SWindow::GetHostHwnd() const { return m_host != nullptr ? m_host->m_hWnd : nullptr; }

BOOL SWindow::CreateChildren(SXmlNode node)
{
    // An include stands for the contents of another document. One that cannot be loaded is logged
    // and skipped, and its siblings are still made.
    for (SXmlNode element = node.first_child(); element; element = element.next_sibling()) {
        if (element.name() != L"include") {
            CreateChild(element);
            continue;
        }
        SXmlDoc included;
        const std::wstring source = element.attribute(L"src");
        if (!SApplication::getSingleton().LoadXmlDocment(included, source)) {
            SLogManager::Info(L"include not loaded: " + source);
            continue;
        }
        // The included root makes no window itself; its child elements become children of this
        // window.
        CreateChildren(included.root());
    }
    return TRUE;
}

SWindow* SWindow::CreateChild(SXmlNode node)
{
    SWindow* child = SApplication::getSingleton().CreateWindowByName(node.name());
    if (child == nullptr) {
        SLogManager::Info(L"unknown window tag " + node.name());
        return nullptr;
    }
    // Inserted before it is set up, so that attributes and WM_CREATE already find the parent and
    // the host.
    InsertChild(child);
    child->InitFromXml(node);
    return child;
}

// The order is fixed: style class, own attributes, inner text, WM_CREATE, children. OnCreate
// therefore sees the attributes but none of the element's child windows.
BOOL SWindow::InitFromXml(SXmlNode node)
{
    if (!node)
        return FALSE;
    const SUiDef& uiDef = SApplication::getSingleton().GetUiDef();
    // The class goes first so that the element's own attributes win: a class with colorText
    // "#dcdcdc" on an element with colorText "#999999" leaves "#999999", wherever class stands
    // among the attributes.
    if (node.has_attribute(L"class"))
        ApplyClass(node.attribute(L"class"), TRUE);
    for (const auto& [name, value] : node.attributes()) {
        if (name != L"class")
            SetAttribute(name, uiDef.Resolve(value), TRUE);
    }
    // A text attribute wins over inner text, even when it is empty. Inner text does not go through
    // Resolve, unlike attribute values.
    const std::wstring inner = node.text();
    if (!inner.empty() && !node.has_attribute(L"text"))
        m_text = inner;
    // A control that cannot make what it needs (a web view without its engine) says so
    // with a non-zero result; it stays in the tree without it.
    if (SendSwndMessage(WM_CREATE) != 0)
        SLogManager::Info(L"control " + m_name + L" (" + GetObjectClass() + L") failed to create");
    CreateChildren(node);
    return TRUE;
}

// Goes through SetAttribute, so a style can also hold attributes of derived classes. A refused
// attribute does not stop the rest; false means only that the class is unknown.
bool SWindow::ApplyClass(const std::wstring& name, BOOL loading)
{
    const SUiDef& uiDef = SApplication::getSingleton().GetUiDef();
    const SUiDef::Attributes* attributes = uiDef.GetStyle(name);
    if (attributes == nullptr)
        return false;
    for (const auto& [key, value] : *attributes)
        SetAttribute(key, uiDef.Resolve(value), loading);
    return true;
}

// Checks all direct children before going deeper, so a child wins over a grandchild of the same
// name. Depth 1 stops at the children, 2 at the grandchildren; a negative depth never reaches 0
// and searches the whole subtree. An empty name is refused, as it would match the first unnamed
// window.
SWindow* SWindow::FindChildByName(const std::wstring& name, int depth) const
{
    if (depth == 0 || name.empty())
        return nullptr;
    for (SWindow* child : m_children) {
        if (child->m_name == name)
            return child;
    }
    for (SWindow* child : m_children) {
        if (SWindow* found = child->FindChildByName(name, depth - 1))
            return found;
    }
    return nullptr;
}

SWindow* SWindow::FindChildByID(int id, int depth) const
{
    if (depth == 0)
        return nullptr;
    for (SWindow* child : m_children) {
        if (child->GetID() == id)
            return child;
    }
    for (SWindow* child : m_children) {
        if (SWindow* found = child->FindChildByID(id, depth - 1))
            return found;
    }
    return nullptr;
}

// Lets a found window through only if it is of the wanted class, so callers get null for a wrong
// class as well as for a missing control. The key is used only in the log.
SWindow* SWindow::Typed(SWindow* found, const wchar_t* className, const std::wstring& key)
{
    if (found == nullptr) {
        SLogManager::Info(L"no control " + key);
        return nullptr;
    }
    if (!found->IsClass(className)) {
        SLogManager::Info(L"control " + key + L" is a " + found->GetObjectClass() + L", not a " + className);
        return nullptr;
    }
    return found;
}

// Removes first and adds second, so a bit named in both ends up set: state 5 with add 2 and remove
// 1 becomes 6. An unchanged state causes neither a repaint nor OnStateChanged. Returns the state
// before the call.
DWORD SWindow::ModifyState(DWORD add, DWORD remove, bool update)
{
    const DWORD before = m_state;
    m_state = (m_state & ~remove) | add;
    if (before == m_state)
        return before;
    if (update)
        Invalidate();
    OnStateChanged(before, m_state);
    return before;
}

BOOL SWindow::IsVisible(BOOL checkParent) const
{
    if (m_state & WndState_Invisible)
        return FALSE;
    return !checkParent || m_parent == nullptr || m_parent->IsVisible(TRUE);
}

void SWindow::SetVisible(BOOL visible, BOOL update)
{
    const DWORD before = ModifyState(visible ? 0 : WndState_Invisible, visible ? WndState_Invisible : 0);
    // Hiding a window that is already hidden sends no second WM_SHOWWINDOW.
    if (((before ^ m_state) & WndState_Invisible) != 0)
        NotifyShown();
    if (!visible && m_host != nullptr)
        m_host->OnSwndHidden(this);
    // The parent repaints the area, since after hiding it has to show what lies behind this
    // window.
    if (update && m_parent != nullptr)
        m_parent->InvalidateRect(m_rect);
}

// Each window gets its own effective visibility: when a parent is shown, a child hidden by its own
// flag still receives FALSE.
void SWindow::NotifyShown()
{
    SendSwndMessage(WM_SHOWWINDOW, IsVisible(TRUE));
    for (SWindow* child : m_children)
        child->NotifyShown();
}

BOOL SWindow::IsDisabled(BOOL checkParent) const
{
    if (m_state & WndState_Disable)
        return TRUE;
    return checkParent && m_parent != nullptr && m_parent->IsDisabled(TRUE);
}

void SWindow::EnableWindow(BOOL enable, BOOL update)
{
    // Disabling also clears hover and push-down, which would otherwise still be set when the
    // control is enabled again.
    ModifyState(enable ? 0 : WndState_Disable, enable ? WndState_Disable : WndState_Hover | WndState_PushDown,
                update != FALSE);
    if (!enable && m_host != nullptr)
        m_host->OnSwndHidden(this);
}

void SWindow::SetCheck(BOOL checked)
{
    ModifyState(checked ? WndState_Check : 0, checked ? 0 : WndState_Check, true);
}

BOOL SWindow::IsFocusable() const { return m_focusable && IsVisible(TRUE) && !IsDisabled(TRUE); }

void SWindow::SetFocus()
{
    if (m_host != nullptr)
        m_host->SetFocusedSwnd(this);
}

void SWindow::KillFocus()
{
    // Only the holder gives up the focus; without this test the call would take it from another
    // window.
    if (m_host != nullptr && m_host->GetFocused() == this)
        m_host->SetFocusedSwnd(nullptr);
}

BOOL SWindow::IsFocused() const { return m_host != nullptr && m_host->GetFocused() == this; }

void SWindow::SetCapture()
{
    if (m_host != nullptr)
        m_host->SetCaptureSwnd(this);
}

void SWindow::ReleaseCapture()
{
    if (m_host != nullptr && m_host->GetCaptured() == this)
        m_host->SetCaptureSwnd(nullptr);
}

std::wstring SWindow::GetWindowText(BOOL raw) const { return raw ? m_text : tr(m_text); }

void SWindow::SetWindowText(const std::wstring& text)
{
    m_text = text;
    Invalidate();
}

std::wstring SWindow::tr(const std::wstring& source) const
{
    return SApplication::getSingleton().tr(source, m_host != nullptr ? m_host->GetTranslatorContext() : L"");
}

LRESULT SWindow::SendSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    LRESULT result = 0;
    const BOOL taken = ProcessSwndMessage(message, wParam, lParam, result);
    if (handled != nullptr)
        *handled = taken;
    return result;
}

// The return value tells whether the message was taken; result carries the answer. Key handlers
// decide for themselves whether they took the key, while the other messages listed count as taken.
BOOL SWindow::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // These macros keep the sign, so a point left of or above the origin stays negative. Only
    // mouse messages use it.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const auto flags = static_cast<UINT>(wParam);
    result = 0;
    switch (message) {
    case WM_CREATE:
        result = OnCreate(reinterpret_cast<LPVOID>(lParam));
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        return TRUE;
    case WM_SIZE:
        OnSize(flags, SIZE{LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))});
        return TRUE;
    case WM_PAINT:
        OnPaint(reinterpret_cast<IRenderTarget*>(wParam));
        return TRUE;
    case WM_SETFOCUS:
        OnSetFocus();
        return TRUE;
    case WM_KILLFOCUS:
        OnKillFocus();
        return TRUE;
    case WM_MOUSEHOVER:
        OnMouseHover(wParam, point);
        return TRUE;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, point);
        return TRUE;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, point);
        return TRUE;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, point);
        return TRUE;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, point);
        return TRUE;
    case WM_KEYDOWN:
        return OnKeyDown(flags, LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
    case WM_KEYUP:
        return OnKeyUp(flags, LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
    case WM_CHAR:
        return OnChar(flags, LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
    default:
        return FALSE;
    }
}

BOOL SWindow::OnSetCursor(const POINT& point)
{
    const std::wstring& cursor = m_style.GetCursor();
    if (cursor.empty())
        return FALSE;
    ::SetCursor(LoadCursorW(nullptr, cursor == L"hand" ? IDC_HAND : cursor == L"ibeam" ? IDC_IBEAM : IDC_ARROW));
    return TRUE;
}

void SWindow::OnMouseHover(WPARAM flags, POINT point) { ModifyState(WndState_Hover, 0, true); }

void SWindow::OnMouseLeave() { ModifyState(0, WndState_Hover, true); }

void SWindow::OnLButtonDown(UINT flags, POINT point)
{
    if (IsFocusable())
        SetFocus();
    ModifyState(WndState_PushDown, 0, true);
}

void SWindow::OnLButtonUp(UINT flags, POINT point) { ModifyState(0, WndState_PushDown, true); }

BOOL SWindow::FireEvent(EventArgs& evt)
{
    m_eventSet.FireEvent(evt);
    // The window's own handlers come first; the host gets the event only if none of them handled
    // it and it may bubble up.
    if (evt.handled == 0 && evt.bubbleUp && m_host != nullptr)
        m_host->OnFireEvent(evt);
    return evt.handled > 0;
}

BOOL SWindow::FireCommand()
{
    EventCmd evt(this);
    return FireEvent(evt);
}

HRESULT SWindow::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    HRESULT result = Taken(loading);
    bool readable = true;
    if (name == L"name") {
        m_name = value;
        // A name brings its registered id only while there is none, so an explicit id="7" wins in
        // either order: after the name it overwrites the id, before it the 7 is kept.
        if (m_id == 0)
            m_id = SApplication::getSingleton().GetUiDef().NamedID(value);
    } else if (name == L"id") {
        int id = 0;
        // A number is tried first, then a registered name. NamedID gives 0 for an unknown name, so
        // the old id stays and the attribute fails.
        if (SAttr::ReadInt(value, &id))
            m_id = id;
        else if ((id = SApplication::getSingleton().GetUiDef().NamedID(value)) != 0)
            m_id = id;
        else
            result = E_FAIL;
    } else if (name == L"pos") {
        if (!m_pos.Parse(value))
            result = E_FAIL;
    } else if (name == L"size") {
        SIZE size{};
        if (!SAttr::Size(value, &size))
            return E_FAIL;
        m_pos.SetWidth(size.cx);
        m_pos.SetHeight(size.cy);
    } else if (name == L"width" || name == L"height") {
        int length = 0;
        if (!SAttr::ReadInt(value, &length))
            return E_FAIL;
        name == L"width" ? m_pos.SetWidth(length) : m_pos.SetHeight(length);
    } else if (name == L"text") {
        m_text = value;
    } else if (name == L"visible" || name == L"show") {
        SetVisible(SAttr::Bool(value, true), !loading);
    } else if (name == L"enable") {
        EnableWindow(SAttr::Bool(value, true), !loading);
    } else if (name == L"focusable") {
        m_focusable = SAttr::Bool(value);
    } else if (name == L"checked") {
        SetCheck(SAttr::Bool(value));
    } else if (name == L"skin") {
        m_bkgndSkin = SApplication::getSingleton().GetSkinPool().GetSkin(value);
        if (m_bkgndSkin == nullptr)
            result = E_FAIL;
    } else if (name == L"margin") {
        if (!SAttr::Rect(value, &m_margin))
            result = E_FAIL;
    } else if (name == L"class") {
        if (!ApplyClass(value, loading))
            result = E_FAIL;
    } else if (name == L"mouseRelay") {
        m_mouseRelay = SAttr::Bool(value);
    } else if (name == L"data") {
        m_userData = static_cast<ULONG_PTR>(SAttr::Int(value));
    } else if (name == L"tip") {
        // Tool tips are not shown; the text is accepted.
    } else if (!m_style.SetAttribute(name, value, &readable)) {
        // A name the style does not know ends here; a known one with an unreadable value still
        // goes through AfterAttribute, with E_FAIL.
        return E_FAIL;
    } else if (!readable) {
        result = E_FAIL;
    }
    return AfterAttribute(name, value, loading, result);
}

// The common end of an attribute change, also called by derived classes. It does nothing while
// loading or after a failure. Names that affect place or size bring a new layout before the
// repaint; a derived class with such an attribute of its own has to start the layout itself.
HRESULT SWindow::AfterAttribute(const std::wstring& name, const std::wstring& value, BOOL loading, HRESULT result)
{
    if (!loading && result == S_FALSE) {
        if (name == L"pos" || name == L"size" || name == L"width" || name == L"height" || name == L"margin" ||
            name == L"visible" || name == L"show")
            Relayout();
        Invalidate();
    }
    return result;
}

} // namespace SOUI
