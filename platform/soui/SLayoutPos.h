#pragma once
// Where a window sits in its parent: the "pos" attribute with two or four
// coordinates, each one of
//   N    from the parent's left (or top) edge
//   -N   from the parent's right (or bottom) edge ("-0" is the edge itself)
//   [N   after the previous sibling's right (or bottom) edge
//   |N   from the parent's centre
// With two coordinates the size comes from "size", "width" and "height", else the
// window's desired size. Without a pos the window fills its parent.
#include "platform/gdi/WinGdi.h"

#include <string>
#include <vector>

namespace SOUI {

class SLayoutPos {
public:
    // False (and the pos unchanged) when the text is not two or four coordinates.
    bool Parse(const std::wstring& pos);
    void SetWidth(int width) { m_width = width; }
    void SetHeight(int height) { m_height = height; }
    bool IsSet() const { return !m_items.empty(); }

    RECT Compute(const RECT& parent, const RECT* previous, SIZE desired) const;

private:
    enum class Kind { Start, End, AfterPrevious, Center };
    struct Item {
        Kind kind = Kind::Start;
        int value = 0;
    };
    static int Place(const Item& item, LONG start, LONG end, const LONG* previousEnd);

    std::vector<Item> m_items;
    int m_width = -1;
    int m_height = -1;
};

} // namespace SOUI
