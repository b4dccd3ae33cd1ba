/*
 * Parses the style attributes of a window and answers which colour and font apply in a state.
 * SetAttribute returns whether the name belongs to the style, while readable tells whether the
 * value could be used; an unreadable number or colour leaves the earlier setting in place. Colours
 * and fonts are kept per state, and the getters fall back to the normal entry, so a layout need
 * only name the states that differ.
 */
#include "platform/soui/SwndStyle.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"

namespace SOUI {

namespace {

// DT_LEFT and DT_TOP are zero, so the old alignment bits must be cleared before a new value is
// set. Without that, going from right (2) to center (1) would leave 3.
constexpr UINT kHorizontal = DT_CENTER | DT_RIGHT;
constexpr UINT kVertical = DT_VCENTER | DT_BOTTOM;

// The match is case-sensitive. -1 makes SetAttribute report the name as unknown, as for
// colorTextFoo.
int StateOf(const std::wstring& suffix)
{
    if (suffix.empty())
        return SwndStyle::kNormal;
    if (suffix == L"Hover")
        return SwndStyle::kHover;
    if (suffix == L"Push")
        return SwndStyle::kPush;
    if (suffix == L"Disable")
        return SwndStyle::kDisable;
    return -1;
}

} // namespace

bool SwndStyle::SetAttribute(const std::wstring& name, const std::wstring& value, bool* readable)
{
    *readable = true;
    if (name == L"align") {
        const UINT align = value == L"center" ? DT_CENTER : value == L"right" ? DT_RIGHT : DT_LEFT;
        m_textFormat = (m_textFormat & ~kHorizontal) | align;
        return true;
    }
    if (name == L"valign") {
        const UINT align = value == L"middle" || value == L"center" ? DT_VCENTER
                           : value == L"bottom"                    ? DT_BOTTOM
                                                                   : DT_TOP;
        m_textFormat = (m_textFormat & ~kVertical) | align;
        return true;
    }
    if (name == L"dotted") {
        m_textFormat = SAttr::Bool(value) ? m_textFormat | DT_END_ELLIPSIS : m_textFormat & ~DT_END_ELLIPSIS;
        return true;
    }
    if (name == L"multiLines") {
        // The two flags are swapped together because DT_SINGLELINE would defeat the word wrap.
        m_textFormat = SAttr::Bool(value) ? (m_textFormat & ~DT_SINGLELINE) | DT_WORDBREAK
                                          : (m_textFormat & ~DT_WORDBREAK) | DT_SINGLELINE;
        return true;
    }
    // Replaces the whole format, so alignment, dotted and multiLines set earlier are lost, while
    // those set later modify this value. The order of the attributes therefore matters.
    if (name == L"textMode") {
        int format = 0;
        *readable = SAttr::ReadInt(value, &format);
        if (*readable)
            m_textFormat = static_cast<UINT>(format);
        return true;
    }
    if (name == L"alpha") {
        int alpha = 0;
        *readable = SAttr::ReadInt(value, &alpha) && alpha >= 0 && alpha <= 255;
        if (*readable)
            m_alpha = static_cast<BYTE>(alpha);
        return true;
    }
    if (name == L"cursor") {
        m_cursor = value;
        return true;
    }
    // The rest of the name after the prefix selects the state: colorTextHover leaves Hover and
    // writes m_textColors[kHover].
    for (const auto& [prefix, colors] : {std::pair<std::wstring, COLORREF*>{L"colorText", m_textColors},
                                         std::pair<std::wstring, COLORREF*>{L"colorBkgnd", m_bkgndColors}}) {
        if (name.compare(0, prefix.size(), prefix) == 0) {
            const int state = StateOf(name.substr(prefix.size()));
            if (state < 0)
                return false;
            // CLR_INVALID stands for "not set" in the tables, so it is never stored from a value
            // that can't be read.
            const COLORREF color = SAttr::Color(value);
            *readable = color != CLR_INVALID;
            if (*readable)
                colors[state] = color;
            return true;
        }
    }
    if (name.compare(0, 4, L"font") == 0) {
        const int state = StateOf(name.substr(4));
        if (state < 0)
            return false;
        // Only the description is stored; GetTextFont resolves it when the font is needed.
        m_fonts[state] = value;
        return true;
    }
    return false;
}

// A state out of range is treated like one without a colour. The result is still CLR_INVALID when
// the normal entry is unset, and callers must be ready for that.
COLORREF SwndStyle::GetTextColor(int state) const
{
    const COLORREF color = state >= 0 && state < kStates ? m_textColors[state] : CLR_INVALID;
    return color != CLR_INVALID ? color : m_textColors[kNormal];
}

COLORREF SwndStyle::GetBkgndColor(int state) const
{
    const COLORREF color = state >= 0 && state < kStates ? m_bkgndColors[state] : CLR_INVALID;
    return color != CLR_INVALID ? color : m_bkgndColors[kNormal];
}

// An empty description means the state has no font of its own. The UI definition is asked on every
// call; nothing is cached here.
HFONT SwndStyle::GetTextFont(int state) const
{
    const std::wstring& font = state >= 0 && state < kStates && !m_fonts[state].empty() ? m_fonts[state]
                                                                                        : m_fonts[kNormal];
    return SApplication::getSingleton().GetUiDef().GetFont(font);
}

} // namespace SOUI
