/*
 * Binds window handles to CWnd objects and routes each window's messages through them. A window is
 * bound by CreateEx, at its first message, or by SubclassWindow; both end in Attach, which enters
 * it in the permanent map. AfxWndProc looks the object up and calls WindowProc, which tries
 * OnWndMsg (command, notify, reflection to the child, then the message map) and falls back to
 * DefWindowProc and the procedure in m_pfnSuper. The thread's current message is kept aside so
 * that Default can send it on unchanged. WM_NCDESTROY ends the binding.
 */
#include "platform/mfc/Wnd.h"

#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Menu.h"
#include "platform/ui/controls/ControlSupport.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// Guards the permanent map. It is not recursive, so nothing that looks up a window may be called
// while it is held.
std::mutex& MapMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The map is not freed, so objects destroyed late in the program's exit can still take themselves
// out of it.
std::unordered_map<HWND, CWnd*>& Permanent()
{
    static std::unordered_map<HWND, CWnd*>& map = *new std::unordered_map<HWND, CWnd*>();
    return map;
}

// The object whose creation is running: it is attached at its window's first message.
struct PendingCreate {
    CWnd* window = nullptr;
    // The procedure that stood behind the class before AfxWndProc; it becomes m_pfnSuper when the
    // window is attached.
    WNDPROC super = nullptr;
};
// One per thread, because a window's first messages arrive on the thread that creates it.
thread_local PendingCreate t_pending;

// The message being handled on this thread, with its raw arguments; Default and CtlColorKind read
// it.
struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
thread_local CurrentMessage t_current;

// Framework windows of any class run AfxWndProc from their first message: a class
// whose procedure is another gets a twin class ("Afx:" + name) with AfxWndProc in
// front of the original procedure.
std::wstring FrameworkClass(LPCWSTR className, WNDPROC* super)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // An unknown class keeps its name, and the creation call is left to deal with it.
    if (className == nullptr || !GetClassInfoExW(nullptr, className, &info)) {
        *super = nullptr;
        return className != nullptr ? className : L"";
    }
    // Such a class needs no twin, and its default handling is the system's.
    if (info.lpfnWndProc == &CWnd::AfxWndProc) {
        *super = DefWindowProcW;
        return className;
    }
    *super = info.lpfnWndProc != nullptr ? info.lpfnWndProc : DefWindowProcW;
    const std::wstring twin = std::wstring(L"Afx:") + className;
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // For "Edit" the twin is "Afx:Edit". It is made on first use from a copy of the original's
    // data, so style, cursor and extra bytes carry over and just the procedure and the name
    // differ.
    if (!GetClassInfoExW(nullptr, twin.c_str(), &existing)) {
        info.lpfnWndProc = &CWnd::AfxWndProc;
        info.lpszClassName = twin.c_str();
        RegisterClassExW(&info);
    }
    return twin;
}

// A temporary object never owns its window: it lets go of the handle before it goes.
struct ReleaseTemporary {
    void operator()(CWnd* window) const
    {
        window->m_hWnd = nullptr;
        delete window;
    }
};
using Temporaries = std::unordered_map<HWND, std::unique_ptr<CWnd, ReleaseTemporary>>;

// Drops the temporaries whose window is gone, so that a handle value used again does not find an
// old object.
void Prune(Temporaries& temporaries)
{
    for (auto it = temporaries.begin(); it != temporaries.end();) {
        if (!IsWindow(it->first))
            it = temporaries.erase(it);
        else
            ++it;
    }
}

// Finds the control that a parent's message is about: in the structure for WM_DRAWITEM, in lParam
// for the colour messages. Commands and notifications find theirs in OnCommand and OnNotify.
HWND ReflectTarget(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM && lParam != 0)
        return reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<HWND>(lParam);
    return nullptr;
}

} // namespace

CWnd::~CWnd()
{
    // By now the derived part of the object is gone, so the messages of this destruction reach
    // CWnd's own handlers and not the overrides. A class that needs its OnDestroy or PostNcDestroy
    // must destroy the window earlier. On another thread the window is just let go and lives on.
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) {
        // A window must not outlive the object that handles its messages.
        if (IsUiThread())
            ::DestroyWindow(m_hWnd);
        else
            Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    std::lock_guard<std::mutex> lock(MapMutex());
    const auto found = Permanent().find(window);
    return found != Permanent().end() ? found->second : nullptr;
}

// Gives the attached object or else a temporary one, so the result is null for a null handle
// alone. The same thread gets the same temporary for as long as the window exists; do not keep the
// pointer beyond that.
CWnd* CWnd::FromHandle(HWND window)
{
    if (window == nullptr)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(window))
        return permanent;
    thread_local Temporaries temporaries;
    Prune(temporaries);
    auto& slot = temporaries[window];
    if (!slot) {
        slot.reset(new CWnd);
        // The handle is set directly, without Attach, so a temporary stays out of the permanent
        // map and receives no messages.
        slot->m_hWnd = window;
    }
    return slot.get();
}

// Gives the CTLCOLOR_ kind of the message being handled: WM_CTLCOLORSTATIC (0x138) less
// WM_CTLCOLORMSGBOX (0x132) is 6, CTLCOLOR_STATIC. Outside a colour message it falls back to
// CTLCOLOR_MSGBOX.
UINT CWnd::CtlColorKind()
{
    return t_current.message >= WM_CTLCOLORMSGBOX && t_current.message <= WM_CTLCOLORSTATIC
               ? t_current.message - WM_CTLCOLORMSGBOX
               : CTLCOLOR_MSGBOX;
}

LRESULT CWnd::AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* self = FromHandlePermanent(window);
    // The first message of a window under creation: it has no object yet, so the pending one is
    // taken.
    if (self == nullptr && t_pending.window != nullptr) {
        self = t_pending.window;
        self->m_pfnSuper = t_pending.super;
        // Cleared before the message is handled, or a window created by the handler would be bound
        // to this same object.
        t_pending = PendingCreate{};
        self->Attach(window);
    }
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // Handlers can send further messages that come back here. Without the restore below, Default
    // called after such a send would pass on the inner message.
    const CurrentMessage saved = t_current;
    t_current = CurrentMessage{message, wParam, lParam};
    const LRESULT result = self->WindowProc(message, wParam, lParam);
    t_current = saved;
    // WM_NCDESTROY is a window's last message. The map is asked again because the handler may have
    // detached the object. PostNcDestroy comes last because an override may delete the object;
    // nothing may use self after it.
    if (message == WM_NCDESTROY && FromHandlePermanent(window) == self) {
        self->Detach();
        self->PostNcDestroy();
    }
    return result;
}

void CWnd::Hook()
{
    const HWND window = m_hWnd;
    // The hook captures the handle and looks the object up for each message, so it holds no
    // pointer that could outlive the object.
    SetPreTranslateHook(window, [window](MSG* message) {
        CWnd* self = FromHandlePermanent(window);
        return self != nullptr && self->PreTranslateMessage(message);
    });
}

void CWnd::Unhook() { SetPreTranslateHook(m_hWnd, nullptr); }

BOOL CWnd::Attach(HWND window)
{
    // One object has at most one window and one window one object; either being taken gives FALSE
    // and changes nothing.
    if (window == nullptr || m_hWnd != nullptr)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(MapMutex());
        // Check and insertion share one lock, so two threads cannot both claim the window.
        if (Permanent().count(window) != 0)
            return FALSE;
        Permanent()[window] = this;
    }
    m_hWnd = window;
    Hook();
    return TRUE;
}

HWND CWnd::Detach()
{
    const HWND window = m_hWnd;
    if (window == nullptr)
        return nullptr;
    // Must run while m_hWnd is still set, since it names the window whose hook is removed.
    Unhook();
    {
        std::lock_guard<std::mutex> lock(MapMutex());
        Permanent().erase(window);
    }
    // The window itself lives on and keeps its procedure; if that is AfxWndProc, its later
    // messages go to DefWindowProcW.
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    // Attached before the procedure is swapped, so that AfxWndProc finds the object from the first
    // message it gets.
    if (!IsWindow(window) || !Attach(window))
        return FALSE;
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
    // Storing AfxWndProc as its own super would make DefWindowProc call itself without end.
    if (previous != &CWnd::AfxWndProc) {
        m_pfnSuper = previous;
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc));
    }
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    const HWND control = parent != nullptr ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return control != nullptr ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // The old procedure goes back before Detach, which clears the handle needed here.
    if (m_hWnd != nullptr && m_pfnSuper != nullptr)
        SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    if (m_hWnd != nullptr)
        return FALSE;
    // BeginCreation and EndCreation must enclose the system call on the same thread; the object is
    // attached inside that call, so handlers such as OnCreate can already use m_hWnd.
    const std::wstring frameworkClass = BeginCreation(className);
    const HWND window = CreateWindowExW(exStyle, frameworkClass.c_str(), windowName, style, x, y, width, height,
                                        parent, idOrMenu, nullptr, param);
    EndCreation();
    // Creation failed after the object had been attached and no WM_NCDESTROY released it, so the
    // dead handle is dropped here.
    if (window == nullptr && m_hWnd != nullptr)
        Detach();
    return window != nullptr ? TRUE : FALSE;
}

std::wstring CWnd::BeginCreation(LPCWSTR className)
{
    WNDPROC super = nullptr;
    std::wstring frameworkClass = FrameworkClass(className, &super);
    // The outer pending creation is saved, so that a window made while another is being created
    // does not lose it.
    m_savedPending = Pending{t_pending.window, t_pending.super};
    t_pending = PendingCreate{this, super};
    return frameworkClass;
}

// Also clears this object's own entry when no first message came, so that a later window cannot
// pick it up.
void CWnd::EndCreation() { t_pending = PendingCreate{m_savedPending.window, m_savedPending.super}; }

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param)
{
    // WS_CHILD is added whatever the caller passes, and corners become a size: a rect from 10,20
    // to 110,50 gives 100 by 30.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    // Copied because AfxWndProc clears m_hWnd during the call when it handles WM_NCDESTROY.
    const HWND window = m_hWnd;
    const BOOL destroyed = ::DestroyWindow(window);
    // A window that was attached without a procedure of ours sends us no WM_NCDESTROY.
    if (m_hWnd == window && !IsWindow(window))
        Detach();
    return destroyed;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // FALSE from OnWndMsg means no one handled the message, and its result is then replaced by the
    // default one.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window without a super, such as one of a class registered with AfxWndProc, ends at
    // DefWindowProcW.
    return CallWindowProcW(m_pfnSuper != nullptr ? m_pfnSuper : DefWindowProcW, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

BOOL CWnd::PreTranslateMessage(MSG* message) { return FALSE; }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        // FALSE sends an unhandled command on to the default procedure.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);
    if (const HWND control = ReflectTarget(message, wParam, lParam)) {
        // The control gets the first chance, then this window's own map. The handle is compared
        // with m_hWnd so that a message about the window itself is not reflected to it.
        CWnd* child = control != m_hWnd ? FromHandlePermanent(control) : nullptr;
        if (child != nullptr && child->OnChildNotify(message, wParam, lParam, result))
            return TRUE;
    }
    // The colour messages of all control kinds share one map entry, WM_CTLCOLOR; the kind can
    // still be had from CtlColorKind.
    const bool ctlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    return DispatchToMap(ctlColor ? WM_CTLCOLOR : message, 0, 0, wParam, lParam, result) ? TRUE : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const auto control = reinterpret_cast<HWND>(lParam);
    // Menu and accelerator commands carry no control handle and go straight to the map.
    if (control != nullptr && control != m_hWnd) {
        CWnd* child = FromHandlePermanent(control);
        if (child != nullptr && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    }
    LRESULT ignored = 0;
    // The high word is the notification code and the low word the id: 0x000003E9 is code 0 from id
    // 1001.
    return DispatchToMap(WM_COMMAND, HIWORD(wParam), LOWORD(wParam), wParam, lParam, &ignored) ? TRUE : FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr)
        return FALSE;
    // As with commands, the sending control is asked first, and its answer in result is what the
    // sender receives.
    if (header->hwndFrom != nullptr && header->hwndFrom != m_hWnd) {
        CWnd* child = FromHandlePermanent(header->hwndFrom);
        if (child != nullptr && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
            return TRUE;
    }
    return DispatchToMap(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), wParam, lParam, result) ? TRUE
                                                                                                              : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks the message up in the control's own map, moved up by WM_REFLECT_BASE so that it is not
// taken for a message sent to the control itself. The id is 0 because the control is handling its
// own notification.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT ignored = 0;
    // OnCommand passes no result, but the map needs somewhere to write.
    LRESULT* answer = result != nullptr ? result : &ignored;
    if (message == WM_COMMAND)
        return DispatchToMap(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, wParam, lParam, answer) ? TRUE : FALSE;
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        return DispatchToMap(WM_REFLECT_BASE + WM_NOTIFY, header->code, 0, wParam, lParam, answer) ? TRUE : FALSE;
    }
    // The control's handle in lParam is replaced by the kind, so WM_CTLCOLOREDIT arrives with 1,
    // CTLCOLOR_EDIT.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return DispatchToMap(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, wParam,
                             static_cast<LPARAM>(message - WM_CTLCOLORMSGBOX), answer)
                   ? TRUE
                   : FALSE;
    return DispatchToMap(WM_REFLECT_BASE + message, 0, 0, wParam, lParam, answer) ? TRUE : FALSE;
}

// TRUE moves data from the controls to the members, FALSE the other way; both directions run the
// same DoDataExchange, and a failed check there makes the result FALSE.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return exchange.Failed() ? FALSE : TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC callback) { return ::SetTimer(m_hWnd, id, elapse, callback); }

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// Like the other calls that end in FromHandle, this may return a temporary object, or null when
// there is no such window.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* parent)
{
    return FromHandle(::SetParent(m_hWnd, parent != nullptr ? parent->m_hWnd : nullptr));
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

void CWnd::SetWindowText(const std::wstring& text) { ::SetWindowTextW(m_hWnd, text.c_str()); }

void CWnd::GetWindowText(std::wstring& text) const { text = ControlSupport::TextOf(m_hWnd); }

std::wstring CWnd::GetWindowText() const { return ControlSupport::TextOf(m_hWnd); }

int CWnd::GetWindowTextLength() const { return GetWindowTextLengthW(m_hWnd); }

void CWnd::SetDlgItemText(int id, const std::wstring& text) { ::SetDlgItemTextW(m_hWnd, id, text.c_str()); }

std::wstring CWnd::GetDlgItemText(int id) const { return ControlSupport::TextOf(::GetDlgItem(m_hWnd, id)); }

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }

UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetStyle();
    // Removal comes first, so a bit in both masks ends up set: style 5 with remove 4 and add 2
    // gives 3.
    const DWORD changed = (style & ~remove) | add;
    // FALSE means that nothing had to change, not that the call failed.
    if (changed == style)
        return FALSE;
    SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    // Nonzero flags, such as SWP_FRAMECHANGED, are applied at once; the zeros for position and
    // size are ignored because of the NOMOVE and NOSIZE bits.
    if (flags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    if (flags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags)
{
    // A null insertAfter equals HWND_TOP, so the window comes to the top unless flags holds
    // SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, width, height, flags);
}

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

// A RECT is laid out as two points, left-top and right-bottom, so each pair is converted in place
// as a POINT.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}

void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    CRect window;
    GetWindowRect(&window);
    // The screen is the fallback when there is no owner or the owner is hidden.
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const HWND owner = alternateOwner != nullptr ? alternateOwner->m_hWnd : GetWindow(m_hWnd, GW_OWNER);
    if (owner != nullptr && ::IsWindowVisible(owner))
        ::GetWindowRect(owner, &area);
    // A window 400 wide in an area from 0 to 1920 starts at 760; one larger than the area starts
    // before its edge.
    int x = area.left + (area.Width() - window.Width()) / 2;
    int y = area.top + (area.Height() - window.Height()) / 2;
    // A child is placed in its parent's client coordinates, while the position so far is in screen
    // ones.
    if (GetStyle() & WS_CHILD) {
        POINT origin{x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &origin);
        x = origin.x;
        y = origin.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }

void CWnd::SetFont(HFONT font, BOOL redraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
}

HFONT CWnd::GetFont() const { return reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)); }

CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

// These handlers ignore their arguments, because Default sends the current message on with its raw
// ones. An override that calls the base with changed values therefore does not change what the
// default procedure sees; changes made through a pointer argument do get there. A result of -1
// here makes the creation fail.
int CWnd::OnCreate(CREATESTRUCT*) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
// Although the map entry is WM_CTLCOLOR, Default sends the original message of the control's kind,
// which is what the system procedure understands.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
