/*
 * Holds the editing rules of a text box without touching a window: splitting into lines, moving
 * the caret, and replacing the selection. The selection lies between anchor and caret, and is
 * empty when they are equal. Typing, deleting, cutting and pasting end in Replace, the one place
 * that checks the limit; the Outcome tells the caller whether to repaint or report a refusal.
 */
#include "platform/ui/controls/EditCore.h"

#include "platform/ui/controls/Clipboard.h"

#include <algorithm>

namespace {

constexpr UINT kHome = 0x24;
constexpr UINT kEnd = 0x23;

} // namespace

std::wstring EditCore::Shown() const { return mask != 0 ? std::wstring(text.size(), mask) : text; }

// Gives at least one line, and a trailing line break adds an empty last one. Lengths leave out the
// break: "ab\r\ncd" becomes start 0, length 2 and start 4, length 2.
std::vector<EditCore::Line> EditCore::Lines(bool multiline) const
{
    std::vector<Line> lines;
    if (!multiline) {
        lines.push_back(Line{0, text.size()});
        return lines;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            lines.push_back(Line{start, text.size() - start});
            return lines;
        }
        const size_t length = end > start && text[end - 1] == L'\r' ? end - 1 - start : end - start;
        lines.push_back(Line{start, length});
        start = end + 1;
    }
}

size_t EditCore::LineOf(const std::vector<Line>& lines, size_t index)
{
    // Searching from the end finds the last line starting at or before the index. An index inside
    // a line break thus belongs to the line before it.
    for (size_t i = lines.size(); i-- > 0;) {
        if (index >= lines[i].start)
            return i;
    }
    return 0;
}

void EditCore::SetText(const std::wstring& value)
{
    text = value;
    caret = anchor = 0;
}

void EditCore::SetSel(int start, int end)
{
    const size_t size = text.size();
    if (start < 0) {
        anchor = caret;
        return;
    }
    anchor = std::min<size_t>(static_cast<size_t>(start), size);
    caret = end < 0 ? size : std::min<size_t>(static_cast<size_t>(end), size);
}

EditCore::Outcome EditCore::Replace(const std::wstring& insert)
{
    const size_t start = SelStart();
    const size_t end = SelEnd();
    // The selection is deducted first: with a limit of 10, a full text and 3 characters selected,
    // 3 new ones fit and 4 are refused.
    if (text.size() - (end - start) + insert.size() > limit)
        return Outcome::Refused;
    text.replace(start, end - start, insert);
    caret = anchor = start + insert.size();
    return Outcome::Changed;
}

EditCore::Outcome EditCore::Char(wchar_t character, bool multiline, bool digitsOnly)
{
    if (character == L'\b') {
        if (!HasSelection())
            anchor = Step(caret, false);
        return Replace(L"");
    }
    if (character == L'\r')
        return multiline ? Replace(L"\r\n") : Outcome::Unchanged;
    if (character < 0x20 || character == 0x7F)
        return Outcome::Unchanged;
    if (digitsOnly && (character < L'0' || character > L'9'))
        return Outcome::Unchanged;
    return Replace(std::wstring(1, character));
}

EditCore::Outcome EditCore::Delete()
{
    if (!HasSelection())
        caret = Step(caret, true);
    return Replace(L"");
}

size_t EditCore::Step(size_t index, bool forward) const
{
    if (forward) {
        if (index >= text.size())
            return index;
        // A "\r\n" pair counts as one step, so the caret does not stop inside it: in "ab\r\ncd" it
        // goes from 2 to 4 and back.
        return text.compare(index, 2, L"\r\n") == 0 ? index + 2 : index + 1;
    }
    if (index == 0)
        return 0;
    return index >= 2 && text.compare(index - 2, 2, L"\r\n") == 0 ? index - 2 : index - 1;
}

std::optional<size_t> EditCore::Target(UINT key, bool control, bool shift, bool multiline) const
{
    const std::vector<Line> lines = Lines(multiline);
    const size_t row = LineOf(lines, caret);
    const Line& line = lines[row];
    switch (key) {
    case VK_LEFT:
        return !shift && HasSelection() ? SelStart() : Step(caret, false);
    case VK_RIGHT:
        return !shift && HasSelection() ? SelEnd() : Step(caret, true);
    case VK_UP:
    case VK_DOWN: {
        const bool down = key == VK_DOWN;
        // At the first or last line the caret's own position is returned, not nullopt, so the key
        // still counts as handled.
        if ((down && row + 1 >= lines.size()) || (!down && row == 0))
            return caret;
        const Line& target = lines[down ? row + 1 : row - 1];
        // The column is kept in characters and cut to the target's length: from column 7 to a line
        // of 3 it lands at that line's end.
        return target.start + std::min(caret - line.start, target.length);
    }
    case kHome:
        return control ? 0 : line.start;
    case kEnd:
        return control ? text.size() : line.start + line.length;
    default:
        return std::nullopt;
    }
}

void EditCore::Copy() const
{
    if (mask == 0 && HasSelection())
        Clipboard::SetText(text.substr(SelStart(), SelEnd() - SelStart()));
}

EditCore::Outcome EditCore::Cut()
{
    if (mask != 0)
        return Outcome::Unchanged;
    Copy();
    return Replace(L"");
}

EditCore::Outcome EditCore::Paste() { return Replace(Clipboard::Text()); }
