/*
 * Builds static tables that route window messages to member functions. BEGIN_MESSAGE_MAP opens a
 * static function holding the entry array, the ON_ macros add rows to it, and END_MESSAGE_MAP
 * closes the array and links it to the base class's map. Each row pairs its matching keys with a
 * captureless lambda that casts the target, decodes wParam and lParam, calls the handler and
 * reports whether the message was taken. The rows must stand between the two map macros, because
 * the lambdas rely on the ThisClass alias defined there.
 */
#pragma once
// Message maps declared next to their class, in the framework's shape:
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(1030, &CMyDlg::OnBtnOk)
//       ON_MESSAGE(UM_SOMETHING, &CMyDlg::OnSomething)
//   END_MESSAGE_MAP()
//
// Each entry holds a small function that unpacks the message for its handler.
// The maps chain to the base class's map; the first entry that matches wins.
#include "platform/ui/controls/Controls.h"

// Declarations are enough here because the macros name these classes only in replacement text. A
// source file that expands a row using a point, a DC or a window needs the full class definitions.
class CCmdTarget;
class CDC;
class CWnd;
class CScrollBar;
class CPoint;

// Reflected messages come back to the control that caused them at this offset.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// All WM_CTLCOLOR* messages share one map entry, as the old single message did.
constexpr UINT WM_CTLCOLOR = 0x0019;
// The kinds follow the order of the separate Win32 messages, which run from WM_CTLCOLORMSGBOX
// (0x0132) to WM_CTLCOLORSTATIC (0x0138). The message number minus 0x0132 gives the kind: 0x0138 -
// 0x0132 = 6, CTLCOLOR_STATIC.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// True when the handler took the message; *result is what the window answers.
using AFX_PMSGHANDLER = bool (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

// One row of a map. Macros that take no code or id store 0 in those fields, so ON_WM_PAINT gives
// {WM_PAINT, 0, 0, 0, thunk}.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    // Notification codes are cast to UINT on the way in: a code of -2 is held as 0xFFFFFFFE, so it
    // has to be compared as unsigned.
    UINT nCode;
    // First id of a range whose last id is included. Single-id macros store the id twice, so
    // ON_BN_CLICKED(1030, ...) covers 1030 to 1030.
    UINT nID;
    UINT nLastID;
    // Null marks the closing row that END_MESSAGE_MAP adds. No entry count is stored, so a walk
    // over the rows has to stop there.
    AFX_PMSGHANDLER pfn;
};

struct AFX_MSGMAP {
    // A function and not a pointer to the base map, so the base class's static tables are built
    // when somebody asks for them and need not exist while this map is initialised.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The virtual GetMessageMap yields the map of the object's most derived class, where a search
// starts; the static GetThisMessageMap yields the map of one named class, which is what chaining
// needs. The macro switches to protected access, so members declared after it are protected unless
// another label follows.
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

// The aliases let the row macros and END_MESSAGE_MAP work without being told the class names
// again. The rows become lambdas inside a member function, which is why they may call private and
// protected handlers. The array is a function-local static, initialised no later than the first
// call and shared by all objects of the class.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                 \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass = theClass;                                                                                    \
        using TheBaseClass = baseClass;                                                                                \
        static_assert(sizeof(ThisClass) > 0);                                                                          \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

// Adds the terminating row, then ties the entries to the base map. TheBaseClass must declare or
// inherit an accessible GetThisMessageMap, or the map does not compile.
#define END_MESSAGE_MAP()                                                                                              \
    {0, 0, 0, 0, nullptr}                                                                                              \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// The body sees `self` (the object as ThisClass), wParam, lParam and result.
#define AFX_THUNK(...)                                                                                                 \
    [](CCmdTarget* afxTarget, WPARAM wParam, LPARAM lParam, LRESULT* result) -> bool {                               \
        auto* self = static_cast<ThisClass*>(afxTarget);                                                              \
        (void)self;                                                                                                    \
        (void)wParam;                                                                                                  \
        (void)lParam;                                                                                                  \
        (void)result;                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }

// The GET_ macros sign-extend each half, which keeps negative coordinates intact, as on a monitor
// left of the primary one: lParam 0x0010FFF6 gives x = -10, y = 16. LOWORD would turn that x into
// 65526.
#define AFX_POINT_ARG CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))
// Fits only messages that carry an HDC in wParam, such as WM_ERASEBKGND and the control colour
// messages.
#define AFX_DC_ARG CDC::FromHandle(reinterpret_cast<HDC>(wParam))

// Messages with their own handlers.
#define ON_MESSAGE(message, memberFxn)                                                                                 \
    {message, 0, 0, 0, AFX_THUNK(*result = (self->*(memberFxn))(wParam, lParam); return true;)},
// The message number is a run-time value copied into the table when the table is initialised. The
// variable must hold its registered value by then; a later change is not seen.
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn) ON_MESSAGE(messageVariable, memberFxn)
// The handler takes no arguments, and its return value, if it has one, is dropped: the command
// always counts as handled.
#define ON_COMMAND(id, memberFxn)                                                                                      \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), AFX_THUNK((self->*(memberFxn))(); return true;)},
// One handler serves the whole range, so it receives the id from the low word of wParam to tell
// the commands apart.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(idLast),                                                \
     AFX_THUNK((self->*(memberFxn))(LOWORD(wParam)); return true;)},
// For WM_COMMAND sent by a control, with the notification code in nCode. The handler gets neither
// the code nor the id.
#define ON_CONTROL(code, id, memberFxn)                                                                                \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                              \
     AFX_THUNK((self->*(memberFxn))(); return true;)},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                                  \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast),                          \
     AFX_THUNK((self->*(memberFxn))(LOWORD(wParam)); return true;)},
// BN_CLICKED is 0, the same value ON_COMMAND stores as its code, so both macros give equal keys
// for one id. If a map has both for that id, the row written first is the one that runs.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
// The handler receives the result pointer itself and writes its answer there. If it writes
// nothing, the value the caller put in stays.
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                               \
     AFX_THUNK((self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), result); return true;)},
// Like ON_NOTIFY, but passes the sender's id first, taken from wParam, since the handler covers
// several controls.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                                   \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast),                           \
     AFX_THUNK((self->*(memberFxn))(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), result);            \
               return true;)},

// Reflected to the control itself; the _EX forms let the parent see the message
// too when the handler returns FALSE.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                            \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, AFX_THUNK((self->*(memberFxn))(); return true;)},
// Here the handler's return value decides: FALSE reports the message as not taken, where the plain
// form always reports it as taken.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                                         \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, AFX_THUNK(return (self->*(memberFxn))() != FALSE;)},
// The base offset keeps these rows apart from ON_NOTIFY rows for a window's own children:
// WM_NOTIFY is 0x004E, so the key is 0xBC00 + 0x004E = 0xBC4E. The ids are 0 because the message
// is already at the control it concerns.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                             \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0,                                                     \
     AFX_THUNK((self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), result); return true;)},
// The return value only says whether the message was taken; the answer to the notification still
// goes through the result pointer, as two separate outputs.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                          \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0,                                                     \
     AFX_THUNK(return (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), result) != FALSE;)},
// A null brush leaves the colours to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AFX_THUNK(HBRUSH brush = self->CtlColor(AFX_DC_ARG, static_cast<UINT>(lParam)); \
                                                      *result = reinterpret_cast<LRESULT>(brush);                    \
                                                      return brush != nullptr;)},

// Window messages, with the framework's handler names and arguments.
#define AFX_VOID_ENTRY(message, call) {message, 0, 0, 0, AFX_THUNK(self->call; return true;)},
// OnCreate's return value becomes the answer to WM_CREATE, where Win32 reads 0 as success and -1
// as a refusal to create the window.
#define ON_WM_CREATE()                                                                                                 \
    {WM_CREATE, 0, 0, 0, AFX_THUNK(*result = self->OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam)); return true;)},
// Rows built with AFX_VOID_ENTRY never write *result, so the window answers with whatever the
// caller stored there before the thunk ran.
#define ON_WM_DESTROY() AFX_VOID_ENTRY(WM_DESTROY, OnDestroy())
#define ON_WM_CLOSE() AFX_VOID_ENTRY(WM_CLOSE, OnClose())
#define ON_WM_PAINT() AFX_VOID_ENTRY(WM_PAINT, OnPaint())
#define ON_WM_NCPAINT() AFX_VOID_ENTRY(WM_NCPAINT, OnNcPaint())
// The answer matters: nonzero tells Win32 that the background is already erased, zero leaves it
// marked for erasing in the next paint.
#define ON_WM_ERASEBKGND()                                                                                             \
    {WM_ERASEBKGND, 0, 0, 0, AFX_THUNK(*result = self->OnEraseBkgnd(AFX_DC_ARG); return true;)},
// wParam is the kind of sizing, such as SIZE_MINIMIZED, and lParam packs the new client width in
// its low half and the height in its high half.
#define ON_WM_SIZE()                                                                                                   \
    AFX_VOID_ENTRY(WM_SIZE, OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
#define ON_WM_MOVE() AFX_VOID_ENTRY(WM_MOVE, OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
#define ON_WM_SHOWWINDOW() AFX_VOID_ENTRY(WM_SHOWWINDOW, OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
#define ON_WM_TIMER() AFX_VOID_ENTRY(WM_TIMER, OnTimer(static_cast<UINT_PTR>(wParam)))
// The point is in screen coordinates, and the returned hit code, such as HTCAPTION, becomes the
// answer.
#define ON_WM_NCHITTEST() {WM_NCHITTEST, 0, 0, 0, AFX_THUNK(*result = self->OnNcHitTest(AFX_POINT_ARG); return true;)},
// OnNcCalcSize answers by changing the rectangles in place. When its first argument is FALSE,
// Win32 passes a single RECT in lParam, so only rgrc[0] of the structure may be touched.
#define ON_WM_NCCALCSIZE()                                                                                             \
    AFX_VOID_ENTRY(WM_NCCALCSIZE, OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)))
// Unlike the client-area mouse messages, wParam is a hit-test code here, not key flags, and the
// point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN()                                                                                          \
    AFX_VOID_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown(static_cast<UINT>(wParam), AFX_POINT_ARG))
#define ON_WM_NCLBUTTONUP() AFX_VOID_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp(static_cast<UINT>(wParam), AFX_POINT_ARG))
// The pointer refers to the live drag rectangle in screen coordinates, so a handler limits the
// size by editing it.
#define ON_WM_SIZING() AFX_VOID_ENTRY(WM_SIZING, OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)))
#define ON_WM_EXITSIZEMOVE() AFX_VOID_ENTRY(WM_EXITSIZEMOVE, OnExitSizeMove())
#define ON_WM_LBUTTONDOWN() AFX_VOID_ENTRY(WM_LBUTTONDOWN, OnLButtonDown(static_cast<UINT>(wParam), AFX_POINT_ARG))
#define ON_WM_LBUTTONUP() AFX_VOID_ENTRY(WM_LBUTTONUP, OnLButtonUp(static_cast<UINT>(wParam), AFX_POINT_ARG))
#define ON_WM_LBUTTONDBLCLK() AFX_VOID_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk(static_cast<UINT>(wParam), AFX_POINT_ARG))
#define ON_WM_RBUTTONDOWN() AFX_VOID_ENTRY(WM_RBUTTONDOWN, OnRButtonDown(static_cast<UINT>(wParam), AFX_POINT_ARG))
#define ON_WM_RBUTTONUP() AFX_VOID_ENTRY(WM_RBUTTONUP, OnRButtonUp(static_cast<UINT>(wParam), AFX_POINT_ARG))
#define ON_WM_MOUSEMOVE() AFX_VOID_ENTRY(WM_MOUSEMOVE, OnMouseMove(static_cast<UINT>(wParam), AFX_POINT_ARG))
#define ON_WM_MOUSEHOVER() AFX_VOID_ENTRY(WM_MOUSEHOVER, OnMouseHover(static_cast<UINT>(wParam), AFX_POINT_ARG))
#define ON_WM_MOUSELEAVE() AFX_VOID_ENTRY(WM_MOUSELEAVE, OnMouseLeave())
// The high word is cast to short because the wheel delta is signed: 0xFF88 becomes -120, one notch
// towards the user. The point is in screen coordinates, not client ones.
#define ON_WM_MOUSEWHEEL()                                                                                             \
    {WM_MOUSEWHEEL, 0, 0, 0,                                                                                           \
     AFX_THUNK(*result = self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), AFX_POINT_ARG);      \
               return true;)},
// lParam carries the hit-test code in its low word and the triggering mouse message in its high
// word. A nonzero answer ends further cursor processing.
#define ON_WM_SETCURSOR()                                                                                              \
    {WM_SETCURSOR, 0, 0, 0,                                                                                            \
     AFX_THUNK(*result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam),         \
                                           HIWORD(lParam));                                                            \
               return true;)},
// wParam names the other window: the one losing focus here, the one gaining it in ON_WM_KILLFOCUS.
// Win32 allows it to be null.
#define ON_WM_SETFOCUS() AFX_VOID_ENTRY(WM_SETFOCUS, OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KILLFOCUS() AFX_VOID_ENTRY(WM_KILLFOCUS, OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
// The low word of lParam is the repeat count; the high word holds the scan code and key state
// flags.
#define ON_WM_CHAR()                                                                                                   \
    AFX_VOID_ENTRY(WM_CHAR, OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_KEYDOWN()                                                                                                \
    AFX_VOID_ENTRY(WM_KEYDOWN, OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
// The position is cut to 16 signed bits, so a thumb position above 32767 does not arrive whole.
// reinterpret_cast compiles even where CScrollBar is only declared, which static_cast from CWnd*
// would not.
#define ON_WM_HSCROLL()                                                                                                \
    AFX_VOID_ENTRY(WM_HSCROLL, OnHScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),                           \
                                         reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
#define ON_WM_VSCROLL()                                                                                                \
    AFX_VOID_ENTRY(WM_VSCROLL, OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),                           \
                                         reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
#define ON_WM_DRAWITEM()                                                                                               \
    AFX_VOID_ENTRY(WM_DRAWITEM, OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
// The thunk is not given the message number, so the kind comes from CWnd::CtlColorKind(), while
// lParam holds the control's handle. Unlike the reflected form, a null brush still counts as
// handled.
#define ON_WM_CTLCOLOR()                                                                                               \
    {WM_CTLCOLOR, 0, 0, 0,                                                                                             \
     AFX_THUNK(HBRUSH brush = self->OnCtlColor(AFX_DC_ARG, CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),          \
                                               CWnd::CtlColorKind());                                                  \
               *result = reinterpret_cast<LRESULT>(brush); return true;)},
// wParam is passed on whole. Win32 uses its low four bits internally, so a handler should compare
// (id & 0xFFF0) with the SC_ values.
#define ON_WM_SYSCOMMAND() AFX_VOID_ENTRY(WM_SYSCOMMAND, OnSysCommand(static_cast<UINT>(wParam), lParam))
#define ON_WM_QUERYDRAGICON()                                                                                          \
    {WM_QUERYDRAGICON, 0, 0, 0, AFX_THUNK(*result = reinterpret_cast<LRESULT>(self->OnQueryDragIcon()); return true;)},
#define ON_WM_HELPINFO()                                                                                               \
    {WM_HELP, 0, 0, 0, AFX_THUNK(*result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)); return true;)},
// For a menu opened from the keyboard, Win32 sends lParam -1, which decodes to the point (-1, -1);
// a handler must then choose a position itself.
#define ON_WM_CONTEXTMENU()                                                                                            \
    AFX_VOID_ENTRY(WM_CONTEXTMENU, OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), AFX_POINT_ARG))
// The returned DLGC_ flags tell the dialog code which keys the control wants for itself.
#define ON_WM_GETDLGCODE() {WM_GETDLGCODE, 0, 0, 0, AFX_THUNK(*result = self->OnGetDlgCode(); return true;)},
