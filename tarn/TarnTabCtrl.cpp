/*
 * Lays out, paints and animates a row or column of tabs. GetItemRect supplies the geometry that
 * hit-testing and invalidation here rely on. When the mouse reaches another tab, TrackHover stores
 * it, fires leave before hover and, with a hover skin set, puts the control on the host's
 * timeline. OnNextFrame then moves one frame counter per tab and takes the control off the
 * timeline once no counter changes; DrawItem paints the picture each counter selects.
 */
#include "tarn/TarnTabCtrl.h"

#include "platform/base/DebugOutput.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"
#include "platform/soui/SHostWnd.h"
#include "platform/soui/SSkinObjBase.h"
#include "platform/soui/STabPage.h"
#include "tarn/TarnEvents.h"

#include <cstdio>

using namespace SOUI;

namespace {

// Every fifth timeline tick moves the animation on.
constexpr int kTicksPerFrame = 5;

} // namespace

TarnTabCtrl::TarnTabCtrl()
{
    GetEventSet()->addEvent(EventTabItemHover::EventID, L"on_tab_item_hover");
    GetEventSet()->addEvent(EventTabItemLeave::EventID, L"on_tab_item_leave");
}

BOOL TarnTabCtrl::GetItemRect(int index, RECT& rect) const
{
    const int count = GetItemCount();
    if (index < 0 || index >= count)
        return FALSE;
    const RECT title = GetTitleRect();
    const int gap = m_nTabInterSize;
    if (IsVertical()) {
        // In a vertical control just the equal sharing of -1 is worked out here; other alignments
        // keep the base class's layout.
        if (m_alignExt != -1)
            return STabCtrl::GetItemRect(index, rect);
        // The count is at least 1, since the index check above refuses any index of an empty
        // control. The gap comes on top of the equal share: with a band 300 high, 3 tabs and a gap
        // of 10, the last tab runs from 220 to 320 and is clipped to 300.
        const int height = (title.bottom - title.top) / count;
        rect = RECT{title.left, title.top, title.left + m_nTabWidth, title.top + height};
        OffsetRect(&rect, 0, index * (height + gap) + m_nTabPos);
    } else {
        if (m_alignExt == -1) {
            const int width = (title.right - title.left) / count;
            rect = RECT{title.left, title.top, title.left + width, title.top + m_nTabHeight};
        } else if (m_alignExt == 1) {
            // Half of what the whole group leaves free goes in front of it: a band 400 wide with 3
            // tabs of 100 and gaps of 10 leaves 80, so the tabs start at 40, 150 and 260.
            const int left = title.left + (title.right - title.left - gap * (count - 1) - m_nTabWidth * count) / 2;
            rect = RECT{left, title.top, left + m_nTabWidth, title.top + m_nTabHeight};
        } else {
            rect = RECT{title.left, title.top, title.left + m_nTabWidth, title.top + m_nTabHeight};
        }
        OffsetRect(&rect, index * (rect.right - rect.left + gap) + m_nTabPos, 0);
    }
    // A tab pushed wholly out of the title band ends as an empty rectangle but still returns TRUE;
    // PtInRect finds no point in it, so it cannot be hovered.
    RECT clipped{};
    IntersectRect(&clipped, &rect, &title);
    rect = clipped;
    return TRUE;
}

HRESULT TarnTabCtrl::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"anihover" || name == L"anidown") {
        SSkinObjBase* skin = SApplication::getSingleton().GetSkinPool().GetSkin(value, GetScale());
        (name == L"anihover" ? m_pSkinAniHover : m_pSkinAniDown) = skin;
    } else if (name == L"tab_show_name" || name == L"tabAlignExt") {
        int number = 0;
        if (!SAttr::ReadInt(value, &number))
            return E_FAIL;
        (name == L"tab_show_name" ? m_showName : m_alignExt) = number;
    } else {
        return STabCtrl::SetAttribute(name, value, loading);
    }
    return AfterAttribute(name, value, loading, Taken(loading));
}

BOOL TarnTabCtrl::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_PAINT:
        PaintTabs(reinterpret_cast<IRenderTarget*>(wParam));
        break;
    case WM_MOUSEMOVE:
        TrackHover(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case WM_MOUSELEAVE:
        // Leaving goes through the same path as a move, so the leave event and the backward
        // animation follow. It comes before the base class's handling, so TrackHover still finds
        // the previous tab in the hover index.
        TrackHover(POINT{-1, -1});
        STabCtrl::ProcessSwndMessage(message, wParam, lParam, result);
        break;
    default:
        return STabCtrl::ProcessSwndMessage(message, wParam, lParam, result);
    }
    result = 0;
    return TRUE;
}

void TarnTabCtrl::PaintTabs(IRenderTarget* rt)
{
    const RECT title = GetTitleRect();
    const int count = GetItemCount();
    wchar_t line[160];
    std::swprintf(line, 160, L"####top:%d;bottom:%d;left:%d;right:%d", static_cast<int>(title.top),
                  static_cast<int>(title.bottom), static_cast<int>(title.left), static_cast<int>(title.right));
    OutputDebugString(line);
    // Without tabs the widths below would divide by zero.
    if (count > 0) {
        std::swprintf(line, 160, L"++++Width=%d;Height=%d\n", static_cast<int>((title.right - title.left) / count),
                      static_cast<int>((title.bottom - title.top) / count));
        OutputDebugString(line);
    }
    STabCtrl::OnPaint(rt);
}

void TarnTabCtrl::DrawItem(IRenderTarget* rt, const RECT& rect, int index, DWORD state)
{
    if (m_pSkinTab != nullptr)
        m_pSkinTab->DrawByIndex(rt, rect, static_cast<int>(state));
    const int styleState = state == 2 ? SwndStyle::kPush : state == 1 ? SwndStyle::kHover : SwndStyle::kNormal;
    const HFONT font = rt->SelectFont(GetStyle().GetTextFont(styleState));
    const COLORREF wanted = GetStyle().GetTextColor(styleState);
    // A style without a colour of its own keeps the target's present one; reading it here makes
    // the restore further down harmless in that case.
    const COLORREF color = wanted != CLR_INVALID ? rt->SetTextColor(wanted) : rt->GetTextColor();
    if (m_pSkinIcon != nullptr) {
        const SIZE icon = m_pSkinIcon->GetSkinSize();
        const int left = rect.left + (rect.right - rect.left - icon.cx) / 2 + m_ptIcon.x;
        const int top = rect.top + m_ptIcon.y;
        const int own = GetItem(index)->GetIconIndex();
        // The pictures lie in blocks of one per tab, a block for each state: with 4 tabs, tab 1
        // without an icon index of its own and state 2 take picture 4 * 2 + 1 = 9.
        const int image = GetItemCount() * static_cast<int>(state) + (own >= 0 ? own : index);
        m_pSkinIcon->DrawByIndex(rt, RECT{left, top, left + icon.cx, top + icon.cy}, image);
    }
    if (m_showName != 0)
        DrawItemTitle(rt, rect, GetItem(index)->GetTitle());
    rt->SelectFont(font);
    rt->SetTextColor(color);
    // The counters do not exist before the first timeline tick, and a tab added since the last
    // tick has none yet, hence the size check.
    if (m_pSkinAniHover != nullptr && static_cast<size_t>(index) < m_frames.size())
        m_pSkinAniHover->DrawByIndex(rt, rect, m_frames[static_cast<size_t>(index)]);
}

void TarnTabCtrl::TrackHover(POINT point)
{
    const int previous = m_nHoverTabItem;
    int hover = -1;
    for (int index = 0; index < GetItemCount(); ++index) {
        RECT rect{};
        if (GetItemRect(index, rect) && PtInRect(&rect, point)) {
            hover = index;
            break;
        }
    }
    // Moves within one tab stop here, so the events and repaints come once per change.
    if (hover == previous)
        return;
    // Stored before the events fire, so a handler that causes another hover check compares with
    // the new tab.
    m_nHoverTabItem = hover;
    if (previous != -1) {
        if (previous != m_nCurrentPage)
            InvalidateItem(previous);
        EventTabItemLeave leave(this);
        leave.iLeave = previous;
        FireEvent(leave);
    }
    if (hover != -1) {
        if (hover != m_nCurrentPage)
            InvalidateItem(hover);
        EventTabItemHover evt(this);
        evt.iHover = hover;
        FireEvent(evt);
    }
    // Leaving registers too, because the counter of the tab just left has to run back to 0.
    if (m_pSkinAniHover != nullptr && GetHostWnd() != nullptr)
        GetHostWnd()->RegisterTimelineHandler(this);
}

void TarnTabCtrl::InvalidateItem(int index)
{
    RECT rect{};
    if (GetItemRect(index, rect))
        InvalidateRect(rect);
}

void TarnTabCtrl::OnNextFrame()
{
    // Follows the present tab count on each tick: added tabs start at 0 and the counters of
    // removed ones are dropped.
    m_frames.resize(static_cast<size_t>(GetItemCount()), 0);
    if (++m_ticks < kTicksPerFrame)
        return;
    m_ticks = 0;
    // The hovered tab climbs to the skin's last picture and stays there, while the others fall to
    // 0. With 5 pictures the climb takes 4 steps of five ticks each; without a skin nothing
    // climbs.
    const int last = m_pSkinAniHover != nullptr ? m_pSkinAniHover->GetStates() - 1 : 0;
    bool changed = false;
    for (size_t index = 0; index < m_frames.size(); ++index) {
        int& frame = m_frames[index];
        if (static_cast<int>(index) == m_nHoverTabItem) {
            if (frame < last) {
                ++frame;
                changed = true;
            }
        } else if (frame > 0) {
            --frame;
            changed = true;
        }
    }
    // The step that changes nothing ends the animation, and the next hover change registers the
    // control again.
    if (changed)
        Invalidate();
    else if (GetHostWnd() != nullptr)
        GetHostWnd()->UnregisterTimelineHandler(this);
}

int TarnTabCtrl::GetFrame(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_frames.size() ? m_frames[static_cast<size_t>(index)] : 0;
}
