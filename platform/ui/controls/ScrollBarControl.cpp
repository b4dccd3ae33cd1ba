/*
 * Draws a scroll bar and turns mouse input on it into WM_VSCROLL or WM_HSCROLL messages to the
 * parent. Clicks and drags do not change the stored position: the parent answers with
 * SetScrollInfo or an SBM_ message, which goes through SetInfo and is clamped there. During a drag
 * a separate track value follows the pointer and is what gets painted. Thumb maps a position to
 * pixels and PositionAt maps pixels back, so the two must change together.
 */
#include "platform/ui/controls/ScrollBarControl.h"

#include "platform/ui/controls/ControlStates.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>

namespace {

struct BarState {
    int minimum = 0;
    int maximum = 100;
    UINT page = 0;
    int position = 0;
    // The position under the pointer during a drag; position itself stays as the parent last set
    // it.
    int track = 0;
    bool dragging = false;
    // Distance from the thumb's start to the point where it was pressed, so the thumb does not
    // jump to the pointer.
    int grab = 0;
};

ControlStates<BarState>& States()
{
    static ControlStates<BarState>& states = *new ControlStates<BarState>(CommonMessages::Ignored);
    return states;
}

bool Vertical(HWND window) { return (ControlSupport::Style(window) & SBS_VERT) != 0; }

int Length(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return Vertical(window) ? client.bottom : client.right;
}

// The highest position that still shows a full page: with maximum 99 and page 20 it is 99 - 19 =
// 80. The page is cast to int before 1 is taken off, because an unsigned 0 would wrap. A page
// larger than the range gives the minimum.
int LastPosition(const BarState& state)
{
    return std::max(state.minimum, state.maximum - std::max(static_cast<int>(state.page) - 1, 0));
}

// Start and length of the thumb along the bar.
std::pair<int, int> Thumb(HWND window, const BarState& state, int position)
{
    const int length = Length(window);
    const int range = std::max(1, state.maximum - state.minimum + 1);
    // The thumb takes the page's share of the range but at least 12 pixels, or 16 when no page is
    // set. For a bar of 200 with range 0 to 99 and page 20 it is 40 long, and position 40 starts
    // it at 160 * 40 / 80 = 80.
    const int size = state.page > 0 ? std::clamp(length * static_cast<int>(state.page) / range, 12, length) : 16;
    const int span = std::max(1, LastPosition(state) - state.minimum);
    return {(length - size) * (position - state.minimum) / span, size};
}

// The reverse of Thumb: in a bar of 200 with a thumb of 40 and last position 80, offset 80 gives
// 80 * 80 / 160 = 40. Offsets beyond either end are clamped.
int PositionAt(HWND window, const BarState& state, int offset)
{
    const auto [start, size] = Thumb(window, state, state.minimum);
    (void)start;
    const int room = std::max(1, Length(window) - size);
    return std::clamp(state.minimum + (LastPosition(state) - state.minimum) * offset / room, state.minimum,
                      LastPosition(state));
}

void Tell(HWND window, UINT code, int position)
{
    const HWND parent = GetParent(window);
    // The position travels in the high word, so only 16 bits of it arrive. While dragging, a
    // parent can read the full value from nTrackPos.
    if (parent != nullptr)
        SendMessage(parent, Vertical(window) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<int>(code), position),
                    reinterpret_cast<LPARAM>(window));
}

void Paint(HWND window, const BarState& state)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    ControlSupport::Fill(dc, client, DarkPalette::background);
    const auto [start, size] = Thumb(window, state, state.dragging ? state.track : state.position);
    const RECT thumb = Vertical(window) ? RECT{2, start, client.right - 2, start + size}
                                        : RECT{start, 2, start + size, client.bottom - 2};
    ControlSupport::Fill(dc, thumb, state.dragging ? DarkPalette::accent : DarkPalette::border);
    EndPaint(window, &paint);
}

void SetInfo(HWND window, BarState& state, const SCROLLINFO& info, bool redraw)
{
    if (info.fMask & SIF_RANGE) {
        state.minimum = info.nMin;
        state.maximum = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        state.page = info.nPage;
    if (info.fMask & SIF_POS)
        state.position = info.nPos;
    // Comes after range and page are stored, so one call that sets everything is clamped to the
    // new limits. With range 0 to 99 and page 20, a position of 95 becomes 80.
    state.position = std::clamp(state.position, state.minimum, LastPosition(state));
    if (redraw)
        InvalidateRect(window, nullptr, TRUE);
}

} // namespace

void ScrollBarControl::Register()
{
    ControlSupport::RegisterControlClass(WC_SCROLLBAR, Procedure, 0, IDC_ARROW);
}

LRESULT ScrollBarControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const auto state = States().Open(window, message, wParam, lParam, &result);
    if (state == nullptr)
        return result;
    const int along = Vertical(window) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
    switch (message) {
    case WM_PAINT:
        Paint(window, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN: {
        const auto [start, size] = Thumb(window, *state, state->position);
        // A press beside the thumb only tells the parent; the thumb stays put until the parent
        // sets a new position.
        if (along < start) {
            Tell(window, SB_PAGEUP, 0);
        } else if (along >= start + size) {
            Tell(window, SB_PAGEDOWN, 0);
        } else {
            state->dragging = true;
            state->grab = along - start;
            state->track = state->position;
            SetCapture(window);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->dragging) {
            const int track = PositionAt(window, *state, along - state->grab);
            if (track != state->track) {
                // Stored before the parent is told, so a parent that calls GetScrollInfo while
                // handling SB_THUMBTRACK gets the new nTrackPos.
                state->track = track;
                InvalidateRect(window, nullptr, TRUE);
                Tell(window, SB_THUMBTRACK, track);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (state->dragging) {
            state->dragging = false;
            ReleaseCapture();
            Tell(window, SB_THUMBPOSITION, state->track);
        }
        // Sent after page clicks as well as drags, and after SB_THUMBPOSITION when there was a
        // drag.
        Tell(window, SB_ENDSCROLL, 0);
        return 0;
    case WM_MOUSEWHEEL:
        // Only the sign of the wheel delta counts: each message is one line, however far the wheel
        // turned.
        Tell(window, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (info != nullptr)
            SetInfo(window, *state, *info, wParam != 0);
        return state->position;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (info == nullptr)
            return FALSE;
        // Fills in every value whatever fMask asks for.
        info->nMin = state->minimum;
        info->nMax = state->maximum;
        info->nPage = state->page;
        info->nPos = state->position;
        info->nTrackPos = state->dragging ? state->track : state->position;
        return TRUE;
    }
    case SBM_SETPOS: {
        const int old = state->position;
        SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        SetInfo(window, *state, info, lParam != 0);
        return old;
    }
    case SBM_GETPOS:
        return state->position;
    case SBM_SETRANGE: {
        SCROLLINFO info{sizeof info, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        SetInfo(window, *state, info, true);
        return TRUE;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw)
{
    // Only scroll bar controls are served. Other bar kinds and a null info return 0 without a
    // message being sent; otherwise the result is the position after clamping.
    if (bar != SB_CTL || info == nullptr)
        return 0;
    return static_cast<int>(SendMessage(window, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info)
{
    if (bar != SB_CTL || info == nullptr)
        return FALSE;
    return static_cast<BOOL>(SendMessage(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}
