#pragma once
// The web engine's interface as the console and Tarn call it: plain C names that
// libcorvane_web.so exports and WkeLibrary binds by name at run time, with the
// engine's types and flag values. Every callback comes on the UI thread.
#include "platform/gdi/WinGdi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CorvaneWebView* wkeWebView;
typedef struct CorvaneWebString* wkeString;
typedef char utf8;

typedef struct {
    int x;
    int y;
    int w;
    int h;
} wkeRect;

// Start-up settings of the engine; no field is read yet, null is the usual value.
typedef struct {
    unsigned mask;
} wkeSettings;

typedef enum {
    WKE_LBUTTON = 0x01,
    WKE_RBUTTON = 0x02,
    WKE_SHIFT = 0x04,
    WKE_CONTROL = 0x08,
    WKE_MBUTTON = 0x10,
} wkeMouseFlags;

typedef enum {
    WKE_EXTENDED = 0x0100,
    WKE_REPEAT = 0x4000,
} wkeKeyFlags;

typedef enum {
    WKE_NAVIGATION_TYPE_LINKCLICK,
    WKE_NAVIGATION_TYPE_FORMSUBMITTE,
    WKE_NAVIGATION_TYPE_BACKFORWARD,
    WKE_NAVIGATION_TYPE_RELOAD,
    WKE_NAVIGATION_TYPE_FORMRESUBMITT,
    WKE_NAVIGATION_TYPE_OTHER,
} wkeNavigationType;

typedef struct {
    int x;
    int y;
    int width;
    int height;
    bool menuBarVisible;
    bool statusBarVisible;
    bool toolBarVisible;
    bool locationBarVisible;
    bool scrollbarsVisible;
    bool resizable;
    bool fullscreen;
} wkeWindowFeatures;

typedef void (*wkeURLChangedCallback)(wkeWebView view, void* param, const wkeString url);
typedef void (*wkeTitleChangedCallback)(wkeWebView view, void* param, const wkeString title);
typedef void (*wkePaintUpdatedCallback)(wkeWebView view, void* param, const HDC dc, int x, int y, int cx, int cy);
// The view to show the new window in; null opens none.
typedef wkeWebView (*wkeCreateViewCallback)(wkeWebView view, void* param, wkeNavigationType type,
                                            const wkeString url, const wkeWindowFeatures* features);
// True lets the download go on; false cancels it before anything is written.
typedef bool (*wkeDownloadCallback)(wkeWebView view, void* param, const char* url);

// Ours. The address (UTF-8) a view or one of its frames is about to go to; true
// lets it go on (the engine's own checks still apply), false cancels it.
typedef bool (*corvaneWebBeforeNavigateCallback)(wkeWebView view, void* param, const utf8* url, bool topFrame);
// A click on the page: the ids (UTF-8) of the clicked element and of its
// ancestors that carry one, innermost first.
typedef void (*corvaneWebElementClickCallback)(wkeWebView view, void* param, const utf8* const* ids, int count);
// A key-down (its virtual-key code) that the view took from the desktop itself: an
// engine that shows a native view has the keyboard, so the host's fire calls never
// see the key. Called before the page gets the key, which it still does.
typedef void (*corvaneWebKeyDownCallback)(wkeWebView view, void* param, unsigned virtualKey);

// The names the module exports, each with its type. Ours, after the engine's:
// corvaneWebPlaceView puts the page at a rectangle of the window given to
// wkeSetHandle (client coordinates; null hides it); corvaneWebLoadHtml shows a
// page of the program's own (a dialog's resource page) at "about:blank".
#define CORVANE_WKE_FUNCTIONS(X)                                                                                    \
    X(wkeInitializeEx, void, (const wkeSettings* settings))                                                        \
    X(wkeShutdown, void, (void))                                                                                    \
    X(wkeCreateWebView, wkeWebView, (void))                                                                         \
    X(wkeDestroyWebView, void, (wkeWebView view))                                                                   \
    X(wkeSetHandle, void, (wkeWebView view, HWND window))                                                           \
    X(wkeOnURLChanged, void, (wkeWebView view, wkeURLChangedCallback callback, void* param))                        \
    X(wkeOnTitleChanged, void, (wkeWebView view, wkeTitleChangedCallback callback, void* param))                    \
    X(wkeOnPaintUpdated, void, (wkeWebView view, wkePaintUpdatedCallback callback, void* param))                    \
    X(wkeOnCreateView, void, (wkeWebView view, wkeCreateViewCallback callback, void* param))                        \
    X(wkeOnDownload, void, (wkeWebView view, wkeDownloadCallback callback, void* param))                            \
    X(wkeLoadURL, void, (wkeWebView view, const utf8* url))                                                         \
    X(wkeResize, void, (wkeWebView view, int width, int height))                                                    \
    X(wkeSetFocus, void, (wkeWebView view))                                                                         \
    X(wkeKillFocus, void, (wkeWebView view))                                                                        \
    X(wkeGetViewDC, HDC, (wkeWebView view))                                                                         \
    X(wkeFireMouseEvent, bool, (wkeWebView view, unsigned message, int x, int y, unsigned flags))                   \
    X(wkeFireMouseWheelEvent, bool, (wkeWebView view, int x, int y, int delta, unsigned flags))                     \
    X(wkeFireKeyDownEvent, bool, (wkeWebView view, unsigned virtualKey, unsigned flags, bool systemKey))            \
    X(wkeFireKeyUpEvent, bool, (wkeWebView view, unsigned virtualKey, unsigned flags, bool systemKey))              \
    X(wkeFireKeyPressEvent, bool, (wkeWebView view, unsigned character, unsigned flags, bool systemKey))            \
    X(wkeGetCaret, wkeRect, (wkeWebView view))                                                                      \
    X(wkeGetCursorInfoType, int, (wkeWebView view))                                                                 \
    X(wkeSetDebugConfig, void, (wkeWebView view, const char* name, const char* value))                              \
    X(wkeToStringW, const wchar_t*, (const wkeString text))                                                         \
    X(corvaneWebPlaceView, void, (wkeWebView view, const RECT* rect))                                               \
    X(corvaneWebOnBeforeNavigate, void, (wkeWebView view, corvaneWebBeforeNavigateCallback callback, void* param))  \
    X(corvaneWebOnElementClick, void, (wkeWebView view, corvaneWebElementClickCallback callback, void* param))      \
    X(corvaneWebOnKeyDown, void, (wkeWebView view, corvaneWebKeyDownCallback callback, void* param))                \
    X(corvaneWebLoadHtml, void, (wkeWebView view, const utf8* html))

#define CORVANE_WKE_DECLARE(name, result, arguments) __attribute__((visibility("default"))) result name arguments;
CORVANE_WKE_FUNCTIONS(CORVANE_WKE_DECLARE)
#undef CORVANE_WKE_DECLARE

#ifdef __cplusplus
}
#endif
