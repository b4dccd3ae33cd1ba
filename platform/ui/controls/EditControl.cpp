/*
 * Implements the edit box's window procedure on top of EditCore, which holds the text, caret and
 * selection. Keys, mouse and edit messages change the state kept per window in States(); Apply
 * turns the outcome of an edit into scrolling, repainting and a notification to the parent.
 * Painting and hit testing share Measure, LineLeft and the line list, so a click lands on the
 * character that was drawn there. Indexes count characters of the whole text, while scrollX is in
 * pixels and firstLine in rows.
 */
#include "platform/ui/controls/EditControl.h"

#include "platform/gdi/GdiScoped.h"
#include "platform/ui/ScopedGetDC.h"
#include "platform/ui/controls/Clipboard.h"
#include "platform/ui/controls/ControlStates.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DarkPalette.h"
#include "platform/ui/controls/EditCore.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMargin = 3;
constexpr int kTop = 1;
constexpr DWORD kNoHideSelection = 0x0100;
constexpr size_t kNoLimit = EditCore::kNoLimit;

// Adds the view to the core's text: scrollX is how far the text is shifted left, firstLine the row
// drawn at the top. While selecting is true, mouse moves extend the selection.
struct EditState : EditCore {
    int scrollX = 0;
    int firstLine = 0;
    bool selecting = false;
};

using Line = EditCore::Line;

ControlStates<EditState>& States()
{
    static ControlStates<EditState>& states = *new ControlStates<EditState>();
    return states;
}

DWORD Style(HWND window) { return ControlSupport::Style(window); }

bool Multiline(HWND window) { return (Style(window) & ES_MULTILINE) != 0; }

std::wstring Shown(const EditState& state) { return state.Shown(); }

std::vector<Line> Lines(const EditState& state, bool multiline) { return state.Lines(multiline); }

size_t LineOf(const std::vector<Line>& lines, size_t index) { return EditCore::LineOf(lines, index); }

// Measuring happens on a DC of the window with its font.
class Measure {
public:
    explicit Measure(HWND window) : m_dc(window), m_font(m_dc.Get(), ControlSupport::FontOf(window))
    {
        TEXTMETRICW metrics{};
        GetTextMetricsW(m_dc.Get(), &metrics);
        // At least 1, because IndexAt and ScrollToCaret divide by it.
        m_lineHeight = std::max<int>(1, metrics.tmHeight);
    }

    int Width(const std::wstring& text, size_t start, size_t length) const
    {
        if (length == 0)
            return 0;
        SIZE size{};
        GetTextExtentPoint32W(m_dc.Get(), text.c_str() + start, static_cast<int>(length), &size);
        return size.cx;
    }
    int LineHeight() const { return m_lineHeight; }
    HDC Dc() const { return m_dc.Get(); }

private:
    // The order of these members matters: the font is selected into m_dc, so the DC must be built
    // first. Destruction runs backwards and restores the old font before the DC is released.
    const ScopedGetDC m_dc;
    const ScopedSelectObject m_font;
    int m_lineHeight = 1;
};

// Left edge of a line's text in client coordinates.
int LineLeft(HWND window, const EditState& state, const Measure& measure, const std::wstring& shown, const Line& line)
{
    RECT client{};
    GetClientRect(window, &client);
    const int room = client.right - 2 * kMargin;
    const int width = measure.Width(shown, line.start, line.length);
    const DWORD align = Style(window) & (ES_CENTER | ES_RIGHT);
    int offset = 0;
    // Alignment applies only while the line fits. In a client 106 wide the room is 100, so a
    // centred line of 40 starts at 3 + 30 = 33; a line wider than the room starts at the margin,
    // and scrollX reaches the rest of it.
    if (width < room && align == ES_CENTER)
        offset = (room - width) / 2;
    else if (width < room && align == ES_RIGHT)
        offset = room - width;
    return kMargin + offset - state.scrollX;
}

size_t IndexAt(HWND window, const EditState& state, POINT point)
{
    Measure measure(window);
    const std::wstring shown = Shown(state);
    const std::vector<Line> lines = Lines(state, Multiline(window));
    // The clamp covers points above or below the text, which a drag outside the window produces.
    // It relies on Lines giving at least one line, even for an empty text.
    const int row = std::clamp(point.y / measure.LineHeight() + state.firstLine, 0, static_cast<int>(lines.size()) - 1);
    const Line& line = lines[static_cast<size_t>(row)];
    const int x = point.x - LineLeft(window, state, measure, shown, line);
    for (size_t column = 0; column < line.length; ++column) {
        // The boundary is the middle of a character: if it spans 10 to 20 pixels, x = 14 puts the
        // caret before it and x = 15 after it. Widths are measured on the shown text, so a masked
        // box is hit by its mask characters.
        const int before = measure.Width(shown, line.start, column);
        const int after = measure.Width(shown, line.start, column + 1);
        if (x < (before + after) / 2)
            return line.start + column;
    }
    return line.start + line.length;
}

// Shifts the view just far enough to contain the caret and leaves it alone when the caret is
// already inside. The caret must be a valid index into the text.
void ScrollToCaret(HWND window, EditState& state)
{
    RECT client{};
    GetClientRect(window, &client);
    Measure measure(window);
    const std::vector<Line> lines = Lines(state, Multiline(window));
    const size_t row = LineOf(lines, state.caret);
    const int caretX = measure.Width(Shown(state), lines[row].start, state.caret - lines[row].start);
    const int room = std::max(1, static_cast<int>(client.right) - 2 * kMargin);
    // With room for 200 pixels and the caret at 250, scrollX becomes 50, which puts the caret at
    // the right edge.
    if (caretX - state.scrollX > room)
        state.scrollX = caretX - room;
    if (caretX < state.scrollX)
        state.scrollX = caretX;
    // A box lower than one line still counts as one row; zero rows would place firstLine beyond
    // the caret's row.
    const int visibleRows = std::max(1, static_cast<int>(client.bottom) / measure.LineHeight());
    if (static_cast<int>(row) >= state.firstLine + visibleRows)
        state.firstLine = static_cast<int>(row) - visibleRows + 1;
    if (static_cast<int>(row) < state.firstLine)
        state.firstLine = static_cast<int>(row);
}

void Changed(HWND window, EditState& state, bool notify)
{
    ScrollToCaret(window, state);
    InvalidateRect(window, nullptr, TRUE);
    // Notified last, so a parent that reads or changes the box in its handler meets an up-to-date
    // view.
    if (notify)
        ControlSupport::NotifyCommand(window, EN_CHANGE);
}

size_t SelStart(const EditState& state) { return state.SelStart(); }
size_t SelEnd(const EditState& state) { return state.SelEnd(); }

// Tells the parent what an edit of the core did: EN_CHANGE, or EN_MAXTEXT when refused.
bool Apply(HWND window, EditState& state, EditCore::Outcome outcome)
{
    if (outcome == EditCore::Outcome::Refused)
        ControlSupport::NotifyCommand(window, EN_MAXTEXT);
    else if (outcome == EditCore::Outcome::Changed)
        Changed(window, state, true);
    return outcome == EditCore::Outcome::Changed;
}

bool Replace(HWND window, EditState& state, const std::wstring& insert)
{
    return Apply(window, state, state.Replace(insert));
}

// Extending leaves the anchor where it was, so the selection spans from there to the new caret;
// otherwise both meet and the selection is gone.
void MoveCaret(HWND window, EditState& state, size_t to, bool extend)
{
    state.caret = to;
    if (!extend)
        state.anchor = to;
    ScrollToCaret(window, state);
    InvalidateRect(window, nullptr, TRUE);
}

bool ReadOnly(HWND window) { return (Style(window) & ES_READONLY) != 0; }

void Copy(const EditState& state) { state.Copy(); }

void KeyDown(HWND window, EditState& state, UINT key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Caret keys come first, and Target gives no value for keys that do not move the caret. They
    // work in a read-only box too.
    if (const auto target = state.Target(key, control, shift, Multiline(window))) {
        MoveCaret(window, state, *target, shift);
        return;
    }
    if (key == VK_DELETE) {
        if (!ReadOnly(window))
            Apply(window, state, state.Delete());
        return;
    }
    if (!control)
        return;
    // The shortcuts are sent as messages, so they pass the same read-only and mask checks as a
    // request from outside.
    if (key == 'A')
        SendMessage(window, EM_SETSEL, 0, -1);
    else if (key == 'C')
        SendMessage(window, WM_COPY, 0, 0);
    else if (key == 'X')
        SendMessage(window, WM_CUT, 0, 0);
    else if (key == 'V')
        SendMessage(window, WM_PASTE, 0, 0);
}

void Char(HWND window, EditState& state, wchar_t character)
{
    // With Ctrl held KeyDown has dealt with the key, and the character that follows it must not be
    // typed as well.
    if (ReadOnly(window) || GetKeyState(VK_CONTROL) < 0)
        return;
    Apply(window, state, state.Char(character, Multiline(window), (Style(window) & ES_NUMBER) != 0));
}

void Paint(HWND window, EditState& state)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const bool plain = ReadOnly(window) || !IsWindowEnabled(window);
    const HBRUSH brush = ControlSupport::ParentColors(window, dc, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                      DarkPalette::surface);
    // Read straight after ParentColors, which gets the DC and may have set the text colour on it.
    const COLORREF textColor = GetTextColor(dc);
    FillRect(dc, &client, brush);
    Measure measure(window);
    const std::wstring shown = Shown(state);
    const std::vector<Line> lines = Lines(state, Multiline(window));
    // Measure selects the font into its own DC; the paint DC needs it separately, or the drawn
    // text would not match the measured widths.
    const ScopedSelectObject font(dc, ControlSupport::FontOf(window));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor);
    const bool focused = ControlSupport::HasFocus(window);
    for (size_t row = static_cast<size_t>(std::max(0, state.firstLine)); row < lines.size(); ++row) {
        const int y = kTop + (static_cast<int>(row) - state.firstLine) * measure.LineHeight();
        if (y >= client.bottom)
            break;
        const Line& line = lines[row];
        const int left = LineLeft(window, state, measure, shown, line);
        // Cuts the selection down to this line. A selection from 3 to 12 on a line covering 5 to 9
        // gives 5 and 9, the whole line; on a line starting at 15 both ends become 15 and nothing
        // is filled.
        const size_t from = std::clamp(SelStart(state), line.start, line.start + line.length);
        const size_t to = std::clamp(SelEnd(state), line.start, line.start + line.length);
        if (to > from && (focused || (Style(window) & kNoHideSelection))) {
            const RECT selection{left + measure.Width(shown, line.start, from - line.start), y,
                                 left + measure.Width(shown, line.start, to - line.start), y + measure.LineHeight()};
            // Filled before the text is drawn, or it would cover the characters.
            ControlSupport::Fill(dc, selection, DarkPalette::accentDark);
        }
        if (line.length > 0)
            TextOutW(dc, left, y, shown.c_str() + line.start, static_cast<int>(line.length));
        // The caret is painted here as a bar one pixel wide, so moving it needs a repaint, which
        // MoveCaret asks for.
        if (focused && LineOf(lines, state.caret) == row) {
            const int x = left + measure.Width(shown, line.start, state.caret - line.start);
            ControlSupport::Fill(dc, RECT{x, y, x + 1, y + measure.LineHeight()}, DarkPalette::text);
        }
    }
    EndPaint(window, &paint);
}

LRESULT Text(const EditState& state, WPARAM size, LPARAM buffer)
{
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    // A size of 0 has to leave here, as size - 1 below would wrap around to a huge count.
    if (out == nullptr || size == 0)
        return 0;
    // The size includes the terminator: a buffer of 5 receives at most 4 characters, and 4 is
    // returned.
    const size_t count = std::min<size_t>(state.text.size(), size - 1);
    std::copy_n(state.text.data(), count, out);
    out[count] = 0;
    return static_cast<LRESULT>(count);
}

} // namespace

void EditControl::Register()
{
    ControlSupport::RegisterControlClass(WC_EDIT, Procedure, CS_DBLCLKS, IDC_IBEAM);
}

LRESULT EditControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const auto state = States().Open(window, message, wParam, lParam, &result);
    // Without a state the message goes no further, and the answer is what Open left in result.
    if (state == nullptr)
        return result;
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create != nullptr && create->lpszName != nullptr)
            state->text = create->lpszName;
        if (create != nullptr && (create->style & ES_PASSWORD))
            state->mask = kMask;
        // The default processing must see WM_NCCREATE, as its answer decides whether the creation
        // goes on.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_PAINT:
        Paint(window, *state);
        return 0;
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        state->text = text != nullptr ? text : L"";
        // Reset before Changed runs: the old caret could lie beyond a shorter new text, and
        // ScrollToCaret measures up to it.
        state->caret = state->anchor = 0;
        state->scrollX = 0;
        state->firstLine = 0;
        DefWindowProcW(window, message, wParam, lParam);
        // As in Windows, setting the text of a multi-line box sends no EN_CHANGE.
        Changed(window, *state, !Multiline(window));
        return TRUE;
    }
    case WM_GETTEXT:
        return Text(*state, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(state->text.size());
    case WM_CHAR:
        Char(window, *state, static_cast<wchar_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        KeyDown(window, *state, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(window);
        const size_t index = IndexAt(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        MoveCaret(window, *state, index, (wParam & MK_SHIFT) != 0);
        // The capture keeps mouse moves coming when the drag leaves the window.
        SetCapture(window);
        state->selecting = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->selecting)
            MoveCaret(window, *state, IndexAt(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return 0;
    case WM_LBUTTONUP:
        if (state->selecting) {
            // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back to this
            // procedure.
            state->selecting = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Ends the drag as well when another window takes the capture and no button release
        // arrives.
        state->selecting = false;
        return 0;
    case WM_LBUTTONDBLCLK:
        SendMessage(window, EM_SETSEL, 0, -1);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        ControlSupport::NotifyCommand(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        ControlSupport::NotifyCommand(window, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // Makes IsDialogMessageW leave Enter to the box, so it starts a new line instead of
        // pressing a button.
        if (Multiline(window) && (Style(window) & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case EM_GETSEL: {
        const size_t start = SelStart(*state);
        const size_t end = SelEnd(*state);
        if (auto* out = reinterpret_cast<DWORD*>(wParam))
            *out = static_cast<DWORD>(start);
        if (auto* out = reinterpret_cast<DWORD*>(lParam))
            *out = static_cast<DWORD>(end);
        // The packed answer has 16 bits for either end, so an index of 70000 is reported as 65535.
        // Longer texts need the two pointers.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<size_t>(start, 0xFFFF)),
                                             static_cast<WORD>(std::min<size_t>(end, 0xFFFF))));
    }
    case EM_SETSEL: {
        // Narrowing to int first makes a 32-bit -1 negative even when it arrives zero-extended in
        // a 64-bit parameter.
        const auto start = static_cast<intptr_t>(static_cast<int>(wParam));
        const auto end = static_cast<intptr_t>(static_cast<int>(lParam));
        const size_t size = state->text.size();
        if (start < 0) {
            state->anchor = state->caret;
        } else {
            state->anchor = std::min<size_t>(static_cast<size_t>(start), size);
            state->caret = end < 0 ? size : std::min<size_t>(static_cast<size_t>(end), size);
        }
        ScrollToCaret(window, *state);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        Replace(window, *state, text != nullptr ? text : L"");
        return 0;
    }
    case EM_LIMITTEXT:
        // The limit holds for later edits; text that is already there is not shortened.
        state->limit = wParam == 0 ? kNoLimit : static_cast<size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(state->limit);
    case EM_SETPASSWORDCHAR:
        state->mask = static_cast<wchar_t>(wParam);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<LRESULT>(state->mask);
    case EM_SETREADONLY: {
        const DWORD style = Style(window);
        // ReadOnly looks at the style on each use, so the change applies from the next message on.
        SetWindowLong(window, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case WM_COPY:
        Copy(*state);
        return 0;
    case WM_CUT:
        // Copy does nothing for masked text. Without the mask test the cut would delete a
        // selection that never reached the clipboard.
        if (!ReadOnly(window) && state->mask == 0) {
            Copy(*state);
            Replace(window, *state, L"");
        }
        return 0;
    case WM_PASTE:
        if (!ReadOnly(window))
            Replace(window, *state, Clipboard::Text());
        return 0;
    case WM_CLEAR:
        if (!ReadOnly(window))
            Replace(window, *state, L"");
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
