#pragma once
// Input-method contexts of windows. Every window starts with its own context;
// ImmAssociateContext(window, nullptr) detaches it, and the desktop backend then
// hands the window's keys straight on, past the input method (Chinese input is
// off while it is detached). The headless backend only records the association.
// A context keeps the composition and candidate windows set on it (positions in
// the client coordinates of the window using it); the desktop backend puts the
// input method's cursor at the composition window's area, else at the focused
// window; the headless backend only records them.
#include "platform/base/WinTypes.h"
#include "platform/gdi/WinGdi.h"

struct HIMC__;
using HIMC = HIMC__*;

// The window's present context, null when detached or for no window.
HIMC ImmGetContext(HWND window);
// Gives the window the context (null detaches it); returns the one it had.
HIMC ImmAssociateContext(HWND window, HIMC context);
BOOL ImmReleaseContext(HWND window, HIMC context);

constexpr DWORD CFS_DEFAULT = 0x0000;
constexpr DWORD CFS_RECT = 0x0001;
constexpr DWORD CFS_POINT = 0x0002;
constexpr DWORD CFS_FORCE_POSITION = 0x0020;
constexpr DWORD CFS_CANDIDATEPOS = 0x0040;
constexpr DWORD CFS_EXCLUDE = 0x0080;

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};
struct CANDIDATEFORM {
    DWORD dwIndex;
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};
// FALSE for a null context or form, and for a candidate index past 3.
BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
BOOL ImmSetCandidateWindow(HIMC context, const CANDIDATEFORM* form);
// FALSE when nothing was set on the context (or for the index).
BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form);
BOOL ImmGetCandidateWindow(HIMC context, DWORD index, CANDIDATEFORM* form);
