#pragma once
// The console's text face, "Microsoft YaHei UI Light" (fontconfig maps it to the
// installed CJK face), as a font that deletes itself.
#include "platform/gdi/GdiScoped.h"

constexpr wchar_t kUiFontFace[] = L"Microsoft YaHei UI Light";

inline OwnedFont MakeUiFont(int height, int weight = FW_NORMAL)
{
    return OwnedFont(CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kUiFontFace));
}
