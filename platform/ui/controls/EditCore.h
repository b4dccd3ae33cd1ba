#pragma once
// The editing core of a text box, shared by the "Edit" class and the kit's SEdit:
// the text, the caret and the selection, the length limit, the mask, the digit
// filter and the clipboard. It knows no window: measuring, scrolling, painting and
// telling the parent stay with each control.
#include "platform/ui/WinUser.h"

#include <optional>
#include <string>
#include <vector>

struct EditCore {
    static constexpr size_t kNoLimit = 0x7FFFFFFE;

    // One line of the text: where it starts and how long it is, without its CR LF.
    struct Line {
        size_t start = 0;
        size_t length = 0;
    };
    enum class Outcome { Unchanged, Changed, Refused };

    size_t SelStart() const { return caret < anchor ? caret : anchor; }
    size_t SelEnd() const { return caret < anchor ? anchor : caret; }
    bool HasSelection() const { return caret != anchor; }
    // The text as drawn: the mask character in place of each character when masked.
    std::wstring Shown() const;
    std::vector<Line> Lines(bool multiline) const;
    static size_t LineOf(const std::vector<Line>& lines, size_t index);

    // A new text puts the caret at its start.
    void SetText(const std::wstring& value);
    // Windows' EM_SETSEL: a negative start drops the selection, a negative end means the end.
    void SetSel(int start, int end);
    // Replaces the selection; refused whole when the result would pass the limit.
    Outcome Replace(const std::wstring& insert);
    // A typed character: backspace, Enter (a line break when multi-line), or a
    // printable character (only digits when digitsOnly).
    Outcome Char(wchar_t character, bool multiline, bool digitsOnly);
    // Delete: the selection, or the character after the caret.
    Outcome Delete();
    // Where a navigation key (arrows, Home, End) puts the caret; none for other keys.
    std::optional<size_t> Target(UINT key, bool control, bool shift, bool multiline) const;
    // A step left or right never stops between CR and LF.
    size_t Step(size_t index, bool forward) const;

    // A masked box never gives its text away: copy and cut do nothing there.
    void Copy() const;
    Outcome Cut();
    Outcome Paste();

    std::wstring text;
    size_t caret = 0;
    size_t anchor = 0;
    size_t limit = kNoLimit;
    wchar_t mask = 0;
};
