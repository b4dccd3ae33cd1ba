/*
 * Builds windows from dialog templates and keeps a DialogState for each in one map, keyed by
 * window handle and guarded by one mutex. Create makes the window and its controls, then calls the
 * dialog procedure with WM_INITDIALOG; later messages enter DefDlgProcW, which asks the procedure
 * first and falls back to DefaultDialogProcessing. EndDialog merely marks the state as ended;
 * RunModal's loop notices that, and RunModal then copies the result and destroys the window. The
 * mutex is not recursive, so it has to be released before a message is sent or a callback runs.
 */
#include "platform/ui/controls/DialogWindow.h"

#include "platform/ui/WindowProcedures.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DarkPalette.h"

#include <cstdio>
#include <string>
#include <mutex>
#include <unordered_map>

namespace {

// A defaultId of 0 stands for no default button, and result counts only once ended is true.
// StateOf gives a default-constructed state for an unknown window, so the initial values must keep
// meaning "nothing set".
struct DialogState {
    DLGPROC procedure = nullptr;
    HFONT font = nullptr;
    int defaultId = 0;
    // The control that had the focus when the dialog was last deactivated.
    HWND savedFocus = nullptr;
    bool ended = false;
    INT_PTR result = 0;
};

std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<HWND, DialogState>& States()
{
    // Allocated with new and not deleted, so the map stays usable while static objects are
    // destroyed at exit.
    static std::unordered_map<HWND, DialogState>& states = *new std::unordered_map<HWND, DialogState>();
    return states;
}

// Hands out a copy, so callers can use it, and call the procedure in it, without holding the lock.
// Changes to the copy are lost: writers go through States() under the lock.
DialogState StateOf(HWND dialog)
{
    std::lock_guard<std::mutex> lock(Mutex());
    const auto found = States().find(dialog);
    return found != States().end() ? found->second : DialogState{};
}

bool IsPushButton(HWND window)
{
    // Asks the control instead of comparing class names, so a control of another class that
    // answers with a push button code counts too.
    return (SendMessage(window, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool CanTakeFocus(HWND window)
{
    // Reads the style bits because IsWindowVisible would also demand a visible parent, and Create
    // looks for the first tab stop while the dialog is still hidden.
    const DWORD style = ControlSupport::Style(window);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

HWND FirstTabStop(HWND dialog)
{
    for (HWND child : ControlSupport::Children(dialog)) {
        if (CanTakeFocus(child))
            return child;
    }
    return nullptr;
}

// The control that holds the focus: the focus window or its ancestor that is a
// direct child of the dialog.
HWND FocusControl(HWND dialog)
{
    // The focus can sit deeper than a direct child, as in the edit of a combo box. With the focus
    // outside the dialog the walk runs out of parents and yields null.
    HWND focus = GetFocus();
    while (focus != nullptr && GetParent(focus) != dialog)
        focus = GetParent(focus);
    return focus;
}

void MoveFocus(HWND dialog, bool backwards)
{
    std::vector<HWND> children = ControlSupport::Children(dialog);
    if (children.empty())
        return;
    const HWND current = FocusControl(dialog);
    const int count = static_cast<int>(children.size());
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (children[static_cast<size_t>(i)] == current)
            index = i;
    }
    for (int step = 1; step <= count; ++step) {
        // Walks the children as a ring. With 4 children, forwards from index 3 gives (3 + 1 + 8) %
        // 4 = 0 and backwards from 0 gives (0 - 1 + 8) % 4 = 3. Without a current control the walk
        // starts just outside the list, so the first candidate is 0 or 3. Adding 2 * count keeps
        // the sum from going negative, as a step can be as large as count.
        const int next = ((index < 0 ? (backwards ? count : -1) : index) + (backwards ? -step : step) + 2 * count) % count;
        const HWND candidate = children[static_cast<size_t>(next)];
        if (CanTakeFocus(candidate)) {
            SetFocus(candidate);
            return;
        }
    }
}

void PressButton(HWND dialog, int id)
{
    // A disabled button swallows the press, but a missing one does not: the command still goes out
    // with a null handle, so Escape reaches a dialog that has no IDCANCEL button.
    const HWND button = GetDlgItem(dialog, id);
    if (button != nullptr && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, static_cast<int>(BN_CLICKED)), reinterpret_cast<LPARAM>(button));
}

// A dialog gives the focus back to the control that had it when it lost the
// activation (to a box it opened, say), else to its first tab stop.
void OnActivate(HWND dialog, bool active)
{
    const HWND focus = GetFocus();
    const bool inside = focus != nullptr && IsChild(dialog, focus);
    if (!active) {
        if (inside) {
            std::lock_guard<std::mutex> lock(Mutex());
            States()[dialog].savedFocus = focus;
        }
        return;
    }
    if (inside)
        return;
    // The saved control may have been destroyed, hidden or disabled since, so the handle is tested
    // again before use.
    const HWND saved = StateOf(dialog).savedFocus;
    if (saved != nullptr && IsWindow(saved) && IsChild(dialog, saved) && IsWindowVisible(saved) &&
        IsWindowEnabled(saved)) {
        SetFocus(saved);
        return;
    }
    const HWND first = FirstTabStop(dialog);
    // With no tab stop the dialog itself takes the focus, which keeps key messages addressed to
    // it.
    SetFocus(first != nullptr ? first : dialog);
}

LRESULT DefaultDialogProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(dialog, &client);
        HDC dc = reinterpret_cast<HDC>(wParam);
        // Sent as a message, not answered here, so that the dialog procedure gets its chance to
        // supply the brush.
        LRESULT brush = SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog));
        FillRect(dc, &client, brush != 0 ? reinterpret_cast<HBRUSH>(brush) : ControlSupport::Brush(DarkPalette::background));
        return 1;
    }
    case WM_CTLCOLORDLG:
        return reinterpret_cast<LRESULT>(ControlSupport::Brush(DarkPalette::background));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
        // Zero offers no brush for the control, leaving the choice of colours to it.
        return 0;
    case WM_CLOSE:
        // Closing is turned into a Cancel command. Nothing is destroyed here; the procedure
        // decides whether the dialog ends.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, static_cast<int>(BN_CLICKED)),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case DM_GETDEFID: {
        const int id = StateOf(dialog).defaultId;
        // The high word flags that the low word holds an id, which is how IsDialogMessageW tells a
        // real default from none.
        return id != 0 ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID: {
        std::lock_guard<std::mutex> lock(Mutex());
        States()[dialog].defaultId = static_cast<int>(wParam);
        return TRUE;
    }
    case WM_SETFONT: {
        std::lock_guard<std::mutex> lock(Mutex());
        States()[dialog].font = reinterpret_cast<HFONT>(wParam);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(StateOf(dialog).font);
    case WM_ACTIVATE:
        OnActivate(dialog, LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_NCDESTROY: {
        {
            // WM_NCDESTROY is the last message of a window. Dropping the state here keeps a later
            // window that reuses the handle from inheriting it. The procedure has already seen the
            // message by now, as DefDlgProcW asks it first.
            std::lock_guard<std::mutex> lock(Mutex());
            States().erase(dialog);
        }
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

} // namespace

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent while the window is being created find no procedure yet, since Create stores
    // it only afterwards; they get the default processing.
    const DLGPROC procedure = StateOf(dialog).procedure;
    // WM_INITDIALOG is left out because Create calls the procedure with it directly and needs its
    // answer. For other messages a non-zero answer is final and zero asks for the default.
    if (procedure != nullptr && message != WM_INITDIALOG) {
        const INT_PTR answer = procedure(dialog, message, wParam, lParam);
        if (answer != 0)
            return answer;
    }
    return DefaultDialogProcessing(dialog, message, wParam, lParam);
}

void DialogWindow::Register()
{
    ControlSupport::RegisterControlClass(WC_DIALOG, DefDlgProcW, CS_DBLCLKS, IDC_ARROW);
}

HWND DialogWindow::Create(const DialogTemplate& dialog, HWND parent, DLGPROC procedure, LPARAM param,
                          LPCWSTR className)
{
    const RECT client = DialogTemplate::ToPixels(RECT{0, 0, dialog.units.cx, dialog.units.cy});
    const RECT probe{0, 0, 1000, 1000};
    // The frame's thickness is found by probing: if a 1000 wide window has a client area 984 wide,
    // the frame takes 16, and a 300 wide client needs 300 + 1000 - 984 = 316.
    const RECT inner = DefaultClientRect(dialog.style, probe);
    const int width = client.right + 1000 - (inner.right - inner.left);
    const int height = client.bottom + 1000 - (inner.bottom - inner.top);
    int x = 0;
    int y = 0;
    if ((dialog.style & WS_CHILD) == 0 && (dialog.style & DS_CENTER)) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    // Created hidden even when the template says visible, so the controls and WM_INITDIALOG are
    // finished before anything shows.
    const HWND window = CreateWindowExW(dialog.exStyle, className, dialog.caption.c_str(), dialog.style & ~WS_VISIBLE,
                                        x, y, width, height, parent, nullptr, nullptr, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "corvane: dialog %d could not be created\n", dialog.id);
        return nullptr;
    }
    {
        // The scope ends the lock before WM_SETFONT is sent, whose handler locks the same mutex.
        std::lock_guard<std::mutex> lock(Mutex());
        States()[window].procedure = procedure;
    }
    // A dialog of another class (the framework's) brings its own key handling.
    if (std::wstring(className) == WC_DIALOG)
        SetPreTranslateHook(window, [window](MSG* message) { return IsDialogMessageW(window, message) != FALSE; });
    const HFONT font = ControlSupport::DialogFont(dialog.pointSize, dialog.face);
    SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const DialogTemplate::Control& control : dialog.controls) {
        const RECT rect = DialogTemplate::ToPixels(control.units);
        const HWND child = CreateWindowExW(control.exStyle, control.className.c_str(), control.text.c_str(),
                                           control.style, rect.left, rect.top, rect.right - rect.left,
                                           rect.bottom - rect.top, window,
                                           reinterpret_cast<HMENU>(static_cast<intptr_t>(control.id)), nullptr, nullptr);
        if (child == nullptr) {
            std::fprintf(stderr, "corvane: dialog %d: control %d of class %ls could not be created\n", dialog.id,
                         control.id, control.className.c_str());
            // Destroying the dialog takes the controls made so far with it.
            DestroyWindow(window);
            return nullptr;
        }
        SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The class has to match as well, because the same low style bits mean other things
        // elsewhere: the value of BS_DEFPUSHBUTTON is SS_CENTER for a static text. With several
        // default buttons the last one wins.
        if ((control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && control.className == WC_BUTTON) {
            std::lock_guard<std::mutex> lock(Mutex());
            States()[window].defaultId = control.id;
        }
    }
    const HWND first = FirstTabStop(window);
    // The procedure answers zero when it has set the focus itself; without a procedure the first
    // tab stop gets it.
    const INT_PTR setFocus = procedure != nullptr
                                 ? procedure(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param)
                                 : TRUE;
    // The procedure may have destroyed the dialog during WM_INITDIALOG, and its handle must not be
    // used after that.
    if (!IsWindow(window))
        return nullptr;
    if (setFocus && first != nullptr)
        SetFocus(first);
    if (dialog.style & WS_VISIBLE)
        ShowWindow(window, SW_SHOW);
    return window;
}

INT_PTR DialogWindow::RunModal(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM param,
                               LPCWSTR className)
{
    const HWND window = Create(dialog, owner, procedure, param, className);
    if (window == nullptr)
        return -1;
    // The dialog belongs to the owner's top-level window (a control given as owner
    // stands for it): that window takes no input until the dialog ends.
    owner = GetWindow(window, GW_OWNER);
    // An owner that was disabled beforehand, by an outer modal dialog for instance, is left
    // disabled at the end.
    const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    // EndDialog may already have been called from WM_INITDIALOG; then the dialog is not shown and
    // no loop runs.
    if (!Ended(window)) {
        ShowWindow(window, SW_SHOW);
        SetActiveWindow(window);
        RunModalLoop(window, [window] { return !IsWindow(window) || Ended(window); });
    }
    // Copied before DestroyWindow, because WM_NCDESTROY erases the entry and the result with it.
    const DialogState state = StateOf(window);
    // The owner is enabled before the dialog goes away. Otherwise Windows would find it disabled
    // when choosing the next active window and could activate another application.
    if (disableOwner)
        EnableWindow(owner, TRUE);
    if (IsWindow(window))
        DestroyWindow(window);
    if (owner != nullptr && IsWindow(owner))
        SetActiveWindow(owner);
    return state.ended ? state.result : -1;
}

bool DialogWindow::Ended(HWND dialog) { return StateOf(dialog).ended; }

// Only records the result; the window lives on until RunModal leaves its loop. A modeless dialog
// therefore stays open after this call, and its creator has to destroy it. FALSE means the window
// has no state.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    std::lock_guard<std::mutex> lock(Mutex());
    const auto found = States().find(dialog);
    if (found == States().end())
        return FALSE;
    found->second.ended = true;
    found->second.result = result;
    return TRUE;
}

// TRUE means the key was used up and the message must not be dispatched as well. Just Enter,
// Escape and Tab are handled; other keys go on to the control.
BOOL IsDialogMessageW(HWND dialog, MSG* message)
{
    if (message == nullptr || dialog == nullptr || (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
        return FALSE;
    if (message->message != WM_KEYDOWN)
        return FALSE;
    const UINT key = static_cast<UINT>(message->wParam);
    if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB)
        return FALSE;
    const LRESULT code = SendMessage(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
    // Tested before the keys are told apart, so a control that wants all keys keeps Enter, Escape
    // and Tab alike.
    if (code & DLGC_WANTALLKEYS)
        return FALSE;
    if (key == VK_TAB) {
        if (code & DLGC_WANTTAB)
            return FALSE;
        MoveFocus(dialog, GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    }
    if (key == VK_ESCAPE) {
        PressButton(dialog, IDCANCEL);
        return TRUE;
    }
    const HWND focus = FocusControl(dialog);
    // A focused push button takes Enter ahead of the default button.
    if (focus != nullptr && IsPushButton(focus)) {
        PressButton(dialog, GetDlgCtrlID(focus));
        return TRUE;
    }
    const LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
    // With neither a focused button nor a default id, Enter counts as IDOK.
    PressButton(dialog, HIWORD(static_cast<DWORD_PTR>(defaultId)) == DC_HASDEFID ? LOWORD(static_cast<DWORD_PTR>(defaultId)) : IDOK);
    return TRUE;
}

// Looks at direct children only and returns the first match, so with duplicate ids the later
// controls are not found.
HWND GetDlgItem(HWND dialog, int id)
{
    for (HWND child : ControlSupport::Children(dialog)) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    const HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size)
{
    const HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        // A missing control leaves an empty string, so the caller does not read an uninitialised
        // buffer.
        if (buffer != nullptr && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, size));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    const HWND item = GetDlgItem(dialog, id);
    if (item == nullptr)
        return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    if (rect == nullptr || !IsWindow(dialog))
        return FALSE;
    *rect = DialogTemplate::ToPixels(*rect);
    return TRUE;
}
