/*
 * Turns a position text into a rectangle inside a parent. Parsing stores each coordinate as a kind
 * and an offset; computing resolves them against the parent, the previous sibling and the desired
 * size, so one parsed position serves any parent size.
 */
#include "platform/soui/SLayoutPos.h"

#include "platform/soui/SAttr.h"

namespace SOUI {

bool SLayoutPos::Parse(const std::wstring& pos)
{
    std::vector<Item> items;
    for (const std::wstring& raw : SAttr::Split(pos, L',')) {
        const std::wstring text = SAttr::Trim(raw);
        Item item;
        size_t at = 0;
        if (!text.empty() && text[0] == L'-') {
            item.kind = Kind::End;
            at = 1;
        } else if (!text.empty() && text[0] == L'[') {
            item.kind = Kind::AfterPrevious;
            at = 1;
        } else if (!text.empty() && text[0] == L'|') {
            item.kind = Kind::Center;
            at = 1;
        }
        if (!SAttr::ReadInt(text.substr(at), &item.value))
            return false;
        items.push_back(item);
    }
    if (items.size() != 2 && items.size() != 4)
        return false;
    // Replaced only after everything parsed, so a bad text keeps the old position.
    m_items = std::move(items);
    return true;
}

// In a parent from 0 to 200 with a previous end of 60, "10" gives 10, "-10" gives 190, "[5" gives
// 65 and "|20" gives 120.
int SLayoutPos::Place(const Item& item, LONG start, LONG end, const LONG* previousEnd)
{
    switch (item.kind) {
    case Kind::End:
        return end - item.value;
    case Kind::AfterPrevious:
        return (previousEnd != nullptr ? *previousEnd : start) + item.value;
    case Kind::Center:
        return (start + end) / 2 + item.value;
    case Kind::Start:
    default:
        return start + item.value;
    }
}

RECT SLayoutPos::Compute(const RECT& parent, const RECT* previous, SIZE desired) const
{
    // Without a position the child fills its parent.
    if (m_items.empty())
        return parent;
    const LONG* previousRight = previous != nullptr ? &previous->right : nullptr;
    const LONG* previousBottom = previous != nullptr ? &previous->bottom : nullptr;
    RECT rect{};
    rect.left = Place(m_items[0], parent.left, parent.right, previousRight);
    rect.top = Place(m_items[1], parent.top, parent.bottom, previousBottom);
    if (m_items.size() == 4) {
        rect.right = Place(m_items[2], parent.left, parent.right, previousRight);
        rect.bottom = Place(m_items[3], parent.top, parent.bottom, previousBottom);
    } else {
        // With two coordinates a negative m_width or m_height means not set, and the desired size
        // is used.
        rect.right = rect.left + (m_width >= 0 ? m_width : desired.cx);
        rect.bottom = rect.top + (m_height >= 0 ? m_height : desired.cy);
    }
    // Crossed edges give an empty rectangle, not a negative size.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    return rect;
}

} // namespace SOUI
