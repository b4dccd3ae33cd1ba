#pragma once
// The engine's input flags from a window message's: the mouse keys of wParam and
// the repeat and extended bits of a key message's lParam.
#include "platform/ui/WinUser.h"
#include "platform/web/Wke.h"

inline unsigned WkeMouseFlags(WPARAM keys)
{
    unsigned flags = 0;
    if (keys & MK_CONTROL)
        flags |= WKE_CONTROL;
    if (keys & MK_SHIFT)
        flags |= WKE_SHIFT;
    if (keys & MK_LBUTTON)
        flags |= WKE_LBUTTON;
    if (keys & MK_MBUTTON)
        flags |= WKE_MBUTTON;
    if (keys & MK_RBUTTON)
        flags |= WKE_RBUTTON;
    return flags;
}

inline unsigned WkeKeyFlags(LPARAM lParam)
{
    const WORD high = HIWORD(static_cast<DWORD_PTR>(lParam));
    unsigned flags = 0;
    if (high & KF_REPEAT)
        flags |= WKE_REPEAT;
    if (high & KF_EXTENDED)
        flags |= WKE_EXTENDED;
    return flags;
}
