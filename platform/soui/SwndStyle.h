#pragma once
// How a window draws its text and background: the text format (align, valign,
// dotted, multiLines or a raw textMode of DT_* flags), a font and a text colour per
// state (normal, hover, push, disable), background colours, alpha and cursor.
// Colours left unset are CLR_INVALID; fonts left unset use the default font.
#include "platform/gdi/WinGdi.h"

#include <string>

namespace SOUI {

class SwndStyle {
public:
    enum { kNormal = 0, kHover = 1, kPush = 2, kDisable = 3, kStates = 4 };

    // True when the attribute is a style attribute (taken or not readable).
    bool SetAttribute(const std::wstring& name, const std::wstring& value, bool* readable);

    UINT GetTextAlign() const { return m_textFormat; }
    void SetTextAlign(UINT format) { m_textFormat = format; }
    // The state's colour, else the normal one (CLR_INVALID when neither is set).
    COLORREF GetTextColor(int state) const;
    COLORREF GetBkgndColor(int state) const;
    HFONT GetTextFont(int state) const;
    BYTE GetAlpha() const { return m_alpha; }
    const std::wstring& GetCursor() const { return m_cursor; }

private:
    UINT m_textFormat = 0x24; // DT_SINGLELINE | DT_VCENTER
    COLORREF m_textColors[kStates] = {CLR_INVALID, CLR_INVALID, CLR_INVALID, CLR_INVALID};
    COLORREF m_bkgndColors[kStates] = {CLR_INVALID, CLR_INVALID, CLR_INVALID, CLR_INVALID};
    std::wstring m_fonts[kStates];
    BYTE m_alpha = 0xFF;
    std::wstring m_cursor;
};

} // namespace SOUI
