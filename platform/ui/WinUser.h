#pragma once
// Windows-shaped window manager interface: windows, the UI thread's message queue,
// posting and sending from any thread, timers, painting, input and screen metrics.
// Values are the documented Windows ones.
#include "platform/base/WinTypes.h"
#include "platform/gdi/WinGdi.h"

#include <functional>

struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HDWP__;
using HDWP = HDWP__*;
struct HGESTUREINFO__;
using HGESTUREINFO = HGESTUREINFO__*;
using ATOM = WORD;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_GESTURE = 0x0119;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_SIZING = 0x0214;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_SYSCOMMAND = 0x0112;
// WM_SYSCOMMAND commands (the low four bits of wParam are the system's own).
constexpr WPARAM SC_MINIMIZE = 0xF020;
// Maximised: SW_MAXIMIZE; restored: back from minimised or maximised (SW_RESTORE).
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_RESTORE = 0xF120;
// WM_SIZE's wParam: how the window was sized.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MAXIMIZED = 2;
// An input method starts composing; the focused window may place its windows
// (ImmSetCompositionWindow, ImmSetCandidateWindow).
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_LAYERED = 0x00080000;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};
using WNDCLASSEX = WNDCLASSEXW;

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTW;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
inline ATOM RegisterClassEx(const WNDCLASSEXW* windowClass) { return RegisterClassExW(windowClass); }
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* out);

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
// A parent with WS_CHILD makes a child window; without it the "parent" is the owner.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                           int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    return CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                           param);
}
// The window gets WM_DESTROY, then its children are destroyed, then it gets
// WM_NCDESTROY; owned windows go first. Only the UI thread destroys windows.
BOOL DestroyWindow(HWND window);
// Safe from any thread on any value, including destroyed windows.
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND SetParent(HWND window, HWND newParent);
HWND GetParent(HWND window);

constexpr UINT GW_OWNER = 4;
HWND GetWindow(HWND window, UINT command);
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
// GA_PARENT: the parent (not the owner); GA_ROOT: the top-level window that holds
// this one (the window itself when it is top-level). Null for an unknown window or
// another kind. Safe from any thread.
HWND GetAncestor(HWND window, UINT kind);
HWND GetDesktopWindow();

constexpr int GWL_WNDPROC = -4;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWLP_WNDPROC = GWL_WNDPROC;
constexpr int GWLP_ID = GWL_ID;
constexpr int GWLP_USERDATA = GWL_USERDATA;
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
int GetDlgCtrlID(HWND window);

BOOL SetWindowTextW(HWND window, LPCWSTR text);
inline BOOL SetWindowText(HWND window, LPCWSTR text) { return SetWindowTextW(window, text); }
int GetWindowTextW(HWND window, LPWSTR buffer, int size);
inline int GetWindowText(HWND window, LPWSTR buffer, int size) { return GetWindowTextW(window, buffer, size); }
int GetWindowTextLengthW(HWND window);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Fills the desktop (a child: its parent's client area) and shows the window.
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWMAXIMIZED = SW_MAXIMIZE;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;
constexpr int SW_SHOWNOACTIVATE = 4;
// Sets WS_MINIMIZE on a top-level window (shown, not activated); every show but
// SW_SHOWNA clears it. Where nothing iconifies windows (no window manager) it only
// shows the window, as SW_SHOWNOACTIVATE.
constexpr int SW_MINIMIZE = 6;
// Clears WS_MINIMIZE and WS_MAXIMIZE; a maximised window goes back to its place before.
constexpr int SW_RESTORE = 9;
BOOL ShowWindow(HWND window, int command);
// Visible when the window and all its ancestors carry WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
// Minimised: the window carries WS_MINIMIZE (only top-level windows do). Safe from
// any thread.
BOOL IsIconic(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
inline HWND const HWND_TOP = reinterpret_cast<HWND>(0);
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
HDWP BeginDeferWindowPos(int count);
HDWP DeferWindowPos(HDWP positions, HWND window, HWND insertAfter, int x, int y, int width, int height,
                    UINT flags);
// Applies every collected position in one step, then tells the windows.
BOOL EndDeferWindowPos(HDWP positions);

// Readable from any thread.
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
HWND WindowFromPoint(POINT point);

// Window procedures.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(procedure, window, message, wParam, lParam);
}

// Messages. Any thread may post; a post to a window that no longer exists (or to
// no window) fails and the sender keeps ownership of whatever the message carries.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A message number in 0xC000-0xFFFF that is the same for the same name (without
// regard to case) for the whole process; 0 for an empty name.
UINT RegisterWindowMessageW(LPCWSTR name);
// On the UI thread a call; from another thread it waits until the UI thread has
// handled the message (in its loop, a modal loop or WaitPumpingSent). 0 when the
// window is gone.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT QS_SENDMESSAGE = 0x0040;
BOOL GetMessage(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Of the kinds asked for, those waiting in the UI thread's queue in the high word;
// only QS_SENDMESSAGE (calls sent from other threads) is told.
DWORD GetQueueStatus(UINT flags);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessage(const MSG* message);
void PostQuitMessage(int exitCode);
BOOL IsUiThread();

// A hook per window that sees each message of it and its descendants before it is
// dispatched; true swallows the message. The loops below ask the chain from the
// message's window up to its top-level window.
using PreTranslateHook = std::function<bool(MSG*)>;
void SetPreTranslateHook(HWND window, PreTranslateHook hook);
bool PreTranslateChain(MSG* message);
// The main loop: runs until WM_QUIT and returns its exit code.
int RunMessageLoop();
// A nested loop that keeps handling posted and sent messages until done() is true
// after a message. False when it ended otherwise: WM_QUIT (which is posted again
// for the outer loop) or a backend with nothing more to do. A mouse capture held
// outside `window` is cancelled first (WM_CANCELMODE), as when a dialog box shows:
// the window that opened it in a click handler would otherwise take every click.
bool RunModalLoop(HWND window, const std::function<bool()>& done);
// What UI-thread code must use to wait for a worker: sent messages keep being
// handled. Returns WAIT_OBJECT_0 or WAIT_TIMEOUT. Off the UI thread a plain wait.
DWORD WaitPumpingSent(HANDLE object, DWORD milliseconds);
// Handles every message that is ready, paints, and fires due timers; returns when
// nothing is left to do at the clock's present time.
void PumpUntilIdle();

// Timers fire on the UI thread's clock (see UiClock).
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);

// Painting.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// Any thread: the DC draws into the window's top-level surface under its lock.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// On the UI thread paints the window and its descendants now; from another thread
// it wakes the UI thread, which paints when it is next idle.
BOOL UpdateWindow(HWND window);
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// The window takes ownership of the region (in window coordinates); null removes it.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_BTNFACE = 15;
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Input. Mouse positions travel in lParam as two signed 16-bit values.
constexpr LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}
constexpr WPARAM MAKEWPARAM(int low, int high) { return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high))); }
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(value))); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(value))); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM value) { return static_cast<short>(HIWORD(value)); }

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;

constexpr WPARAM WMSZ_LEFT = 1;
constexpr WPARAM WMSZ_RIGHT = 2;
constexpr WPARAM WMSZ_TOP = 3;
constexpr WPARAM WMSZ_TOPLEFT = 4;
constexpr WPARAM WMSZ_TOPRIGHT = 5;
constexpr WPARAM WMSZ_BOTTOM = 6;
constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
// Each request gives one WM_MOUSEHOVER and one WM_MOUSELEAVE at most.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

inline HCURSOR const IDC_ARROW = reinterpret_cast<HCURSOR>(32512);
inline HCURSOR const IDC_IBEAM = reinterpret_cast<HCURSOR>(32513);
inline HCURSOR const IDC_WAIT = reinterpret_cast<HCURSOR>(32514);
inline HCURSOR const IDC_CROSS = reinterpret_cast<HCURSOR>(32515);
inline HCURSOR const IDC_SIZENWSE = reinterpret_cast<HCURSOR>(32642);
inline HCURSOR const IDC_SIZENESW = reinterpret_cast<HCURSOR>(32643);
inline HCURSOR const IDC_SIZEWE = reinterpret_cast<HCURSOR>(32644);
inline HCURSOR const IDC_SIZENS = reinterpret_cast<HCURSOR>(32645);
inline HCURSOR const IDC_SIZEALL = reinterpret_cast<HCURSOR>(32646);
inline HCURSOR const IDC_HAND = reinterpret_cast<HCURSOR>(32649);
inline HCURSOR const IDC_HELP = reinterpret_cast<HCURSOR>(32651);
// Only the system cursors exist; their handles are their ids.
HCURSOR LoadCursorW(HINSTANCE instance, HCURSOR id);
inline HCURSOR LoadCursor(HINSTANCE instance, HCURSOR id) { return LoadCursorW(instance, id); }
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* point);

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// Activates the window's top-level window and asks the desktop to raise it; FALSE
// for no window.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
// Asks the desktop to draw attention to the window's top-level window once (invert
// TRUE) or to stop (FALSE); returns whether it was the active window.
BOOL FlashWindow(HWND window, BOOL invert);

constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F12 = 0x7B;
// Bits of the high word of a key message's lParam.
constexpr WORD KF_EXTENDED = 0x0100;
constexpr WORD KF_REPEAT = 0x4000;
SHORT GetKeyState(int virtualKey);

// Touch gestures.
constexpr DWORD GID_BEGIN = 1;
constexpr DWORD GID_END = 2;
constexpr DWORD GID_ZOOM = 3;
constexpr DWORD GID_PAN = 4;
constexpr DWORD GID_ROTATE = 5;
constexpr DWORD GF_BEGIN = 0x00000001;
constexpr DWORD GF_INERTIA = 0x00000002;
constexpr DWORD GF_END = 0x00000004;
struct GESTUREINFO {
    UINT cbSize;
    DWORD dwFlags;
    DWORD dwID;
    HWND hwndTarget;
    POINTS ptsLocation;
    DWORD dwInstanceID;
    DWORD dwSequenceID;
    ULONGLONG ullArguments;
    UINT cbExtraArgs;
};
BOOL GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info);
BOOL CloseGestureInfoHandle(HGESTUREINFO handle);

// Message boxes: from a worker thread the UI thread shows it while the worker waits;
// while no thread runs windows yet, the calling thread shows it.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    return MessageBoxW(owner, text, caption, type);
}

// Screen metrics; the first call opens the backend.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
int GetSystemMetrics(int index);
UINT GetDoubleClickTime();
