/*
 * Turns GDK key events into Windows virtual-key codes, and those codes into characters. FromEvent
 * picks the keyval that stands for the key, and FromKeyval maps it, by arithmetic for letters,
 * digits and function keys and by a table search for the rest. TranslatedCharacter works from the
 * code and the shift state alone, so it knows nothing of the keyboard layout. Zero means "no code"
 * or "no character" throughout.
 */
#include "platform/backend/gtk/VirtualKeys.h"

#include <gdk/gdkkeysyms.h>

#include <utility>

namespace {

// Keys outside the letters and digits, with their Windows codes.
constexpr std::pair<guint, UINT> kNamedKeys[] = {
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_Shift_L, VK_SHIFT},
    {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},
    {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, 0x12},      // VK_MENU
    {GDK_KEY_Alt_R, 0x12},
    {GDK_KEY_Pause, 0x13},      // VK_PAUSE
    {GDK_KEY_Caps_Lock, 0x14},  // VK_CAPITAL
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_Page_Up, 0x21},    // VK_PRIOR
    {GDK_KEY_Page_Down, 0x22},  // VK_NEXT
    {GDK_KEY_End, 0x23},
    {GDK_KEY_Home, 0x24},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_Insert, 0x2D},
    {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_KP_Home, 0x24},
    {GDK_KEY_KP_End, 0x23},
    {GDK_KEY_KP_Page_Up, 0x21},
    {GDK_KEY_KP_Page_Down, 0x22},
    {GDK_KEY_KP_Insert, 0x2D},
    {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_KP_Multiply, 0x6A},
    {GDK_KEY_KP_Add, 0x6B},
    {GDK_KEY_KP_Subtract, 0x6D},
    {GDK_KEY_KP_Decimal, 0x6E},
    {GDK_KEY_KP_Divide, 0x6F},
    {GDK_KEY_Num_Lock, 0x90},
    {GDK_KEY_Menu, 0x5D},       // VK_APPS
    {GDK_KEY_semicolon, 0xBA},  // the OEM keys of a US keyboard
    {GDK_KEY_equal, 0xBB},
    {GDK_KEY_comma, 0xBC},
    {GDK_KEY_minus, 0xBD},
    {GDK_KEY_period, 0xBE},
    {GDK_KEY_slash, 0xBF},
    {GDK_KEY_grave, 0xC0},
    {GDK_KEY_bracketleft, 0xDB},
    {GDK_KEY_backslash, 0xDC},
    {GDK_KEY_bracketright, 0xDD},
    {GDK_KEY_apostrophe, 0xDE},
};

// Each range below is contiguous in both numberings, so an offset from its first key is enough:
// GDK_KEY_c is 2 past GDK_KEY_a and gives 'A' + 2, which is 'C'. Both cases of a letter share one
// code.
UINT FromKeyval(guint keyval)
{
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return static_cast<UINT>('A' + (keyval - GDK_KEY_a));
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return static_cast<UINT>(keyval);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return static_cast<UINT>(keyval);
    // Keypad digits have codes of their own, apart from the main row: GDK_KEY_KP_7 gives 0x67,
    // while GDK_KEY_7 gives '7' (0x37).
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return static_cast<UINT>(0x60 + (keyval - GDK_KEY_KP_0));
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return static_cast<UINT>(0x70 + (keyval - GDK_KEY_F1));
    for (const auto& [named, code] : kNamedKeys)
        if (named == keyval)
            return code;
    return 0;
}

} // namespace

UINT VirtualKeys::FromEvent(const GdkEventKey* event)
{
    // Keypad keys keep the keyval that Num Lock gives them; every other key is
    // named by its unshifted symbol so that Shift+1 is still the key '1'.
    if (event->keyval >= GDK_KEY_KP_Space && event->keyval <= GDK_KEY_KP_9)
        return FromKeyval(event->keyval);
    guint unshifted = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, static_cast<GdkModifierType>(0), 0,
                                            &unshifted, nullptr, nullptr, nullptr)) {
        // A first-group symbol without a code, such as a Cyrillic letter, gives zero here, and the
        // event's own keyval gets its chance below.
        if (const UINT code = FromKeyval(unshifted))
            return code;
    }
    return FromKeyval(event->keyval);
}

wchar_t VirtualKeys::TranslatedCharacter(UINT virtualKey, bool shift)
{
    // Letter codes are the capitals, so only the unshifted case needs work: 'C' (0x43) - 0x41 +
    // 0x61 is 0x63, 'c'.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<wchar_t>(shift ? virtualKey : virtualKey - 'A' + 'a');
    // Which symbol a shifted digit carries depends on the layout, which is not known here, so it
    // yields none.
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? 0 : static_cast<wchar_t>(virtualKey);
    switch (virtualKey) {
    // These codes equal their control or space characters (8, 9, 27 and 32), so they pass through
    // unchanged.
    case VK_SPACE:
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE:
        return static_cast<wchar_t>(virtualKey);
    case VK_RETURN:
        return L'\r';
    default:
        return 0;
    }
}
