#pragma once
// The console's dark look for the standard controls: flat surfaces, light text and
// one accent for focus, selection and pressed states.
#include "platform/gdi/WinGdi.h"

struct DarkPalette {
    static constexpr COLORREF background = RGB(0x1E, 0x22, 0x28);
    static constexpr COLORREF surface = RGB(0x2A, 0x2F, 0x37);
    static constexpr COLORREF raised = RGB(0x36, 0x3C, 0x46);
    static constexpr COLORREF border = RGB(0x4A, 0x51, 0x5C);
    static constexpr COLORREF text = RGB(0xE6, 0xE8, 0xEB);
    static constexpr COLORREF dimText = RGB(0x8A, 0x90, 0x99);
    static constexpr COLORREF accent = RGB(0x3D, 0x8B, 0xFD);
    static constexpr COLORREF accentDark = RGB(0x2A, 0x62, 0xB5);
};
