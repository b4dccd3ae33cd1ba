#pragma once
// GDK key events in Windows' terms: the virtual-key code of the key itself (the
// unshifted key of the first layout group, so shifted punctuation keeps its key's
// code), and the character that TranslateMessage makes of such a key.
#include "platform/ui/WinUser.h"

#include <gdk/gdk.h>

class VirtualKeys {
public:
    // The code Windows sends while an input method composes.
    static constexpr UINT kProcessKey = 0xE5;

    // Zero for keys that Windows has no code for.
    static UINT FromEvent(const GdkEventKey* event);
    // What TranslateMessage turns a WM_KEYDOWN of this code into; zero for nothing.
    static wchar_t TranslatedCharacter(UINT virtualKey, bool shift);
};
