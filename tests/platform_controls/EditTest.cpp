// The edit control: limits, selection, the clipboard, masked and read-only boxes,
// and multi-line text.
#include "ControlTest.h"

#include "platform/ui/controls/Clipboard.h"

#include <algorithm>
#include <string>

namespace {

class EditTest : public ControlTest {
protected:
    // A box is 24 pixels high, so a second one in the same test needs another top: 10 to 34 and 50
    // to 74 do not overlap.
    HWND MakeEdit(DWORD style, int id, int top = 10)
    {
        return Make(WC_EDIT, L"", style | WS_BORDER, RECT{10, top, 210, top + 24}, id);
    }
    static std::wstring Text(HWND edit)
    {
        // Holds 255 characters and the terminator; longer text would come back cut short.
        wchar_t buffer[256] = {};
        GetWindowTextW(edit, buffer, 256);
        return buffer;
    }
    void Type(HWND edit, const std::wstring& text)
    {
        // The click gives the box the focus, which decides where the typed text goes.
        Click(Center(edit));
        Headless().Text(text);
        PumpUntilIdle();
    }
    void Key(UINT key, bool control = false)
    {
        // Control goes down before the key and up after it, so that the box sees both together.
        if (control)
            Headless().KeyDown(VK_CONTROL);
        Headless().KeyDown(key);
        Headless().KeyUp(key);
        if (control)
            Headless().KeyUp(VK_CONTROL);
        PumpUntilIdle();
    }
};

TEST_F(EditTest, TypingPastTheLimitIsRefusedWithANotice)
{
    const HWND edit = MakeEdit(ES_AUTOHSCROLL, 20);
    // With room for four characters, the first four of the six typed each give an EN_CHANGE, and
    // the last two each give an EN_MAXTEXT and change nothing.
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    Type(edit, L"abcdef");
    EXPECT_EQ(Text(edit), L"abcd");
    const std::vector<UINT> codes = Commands(20);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 4);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);

    Clipboard::SetText(L"xyz");
    // Selects the "d". Replacing it frees one place, so the three characters of "xyz" do not fit.
    SendMessage(edit, EM_SETSEL, 3, 4);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), L"abcd") << "a paste that does not fit is refused whole";
    Clipboard::SetText(L"Z");
    // The refused paste left the selection in place, so "Z" replaces the "d" and the text is again
    // exactly four long.
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(edit), L"abcZ");
}

TEST_F(EditTest, SelectionCopyAndPasteMoveTextBetweenBoxes)
{
    const HWND from = MakeEdit(ES_AUTOHSCROLL, 21);
    const HWND to = MakeEdit(ES_AUTOHSCROLL, 22, 50);
    Type(from, L"matrix 4");
    // Typing leaves the caret at 8, the end of the text. This moves it to 7 without selecting, and
    // the two shifted steps then extend the selection back to 5, covering "x" and the space.
    Key(VK_LEFT);
    Headless().KeyDown(VK_SHIFT);
    Key(VK_LEFT);
    Key(VK_LEFT);
    Headless().KeyUp(VK_SHIFT);
    PumpUntilIdle();
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(from, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 7u);
    Key('C', true);
    // Typing clicks the second box first, so the focus moves there and the paste that follows
    // lands behind the "<".
    Type(to, L"<");
    Key('V', true);
    EXPECT_EQ(Text(to), L"<x ");
    // Brings the focus back before selecting all and cutting; the whole text leaves the box and
    // replaces "x " on the clipboard.
    Click(Center(from));
    Key('A', true);
    Key('X', true);
    EXPECT_EQ(Text(from), L"");
    EXPECT_EQ(Clipboard::Text(), L"matrix 4");
}

TEST_F(EditTest, MaskedAndReadOnlyBoxesKeepTheirText)
{
    const HWND secret = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL, 23);
    const HWND fixed = MakeEdit(ES_READONLY | ES_AUTOHSCROLL, 24, 50);
    Type(secret, L"s3cret");
    // A known text on the clipboard shows whether a copy or cut from the masked box got through.
    Clipboard::SetText(L"before");
    Key('A', true);
    Key('C', true);
    Key('X', true);
    EXPECT_EQ(Clipboard::Text(), L"before") << "a masked box gives nothing to the clipboard";
    EXPECT_EQ(Text(secret), L"s3cret");
    // No mask character was set, so this is the one ES_PASSWORD brings by itself.
    EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), 0x25CF);

    // ES_READONLY stops the user's typing but not the program, which can still set the text.
    SetWindowTextW(fixed, L"10.0.0.1");
    Type(fixed, L"99");
    Key(VK_BACK);
    EXPECT_EQ(Text(fixed), L"10.0.0.1");
}

TEST_F(EditTest, AMultiLineBoxTakesEnterAsALineBreak)
{
    const HWND notes = Make(WC_EDIT, L"", ES_MULTILINE | ES_WANTRETURN | WS_BORDER, RECT{10, 10, 210, 110}, 25);
    Type(notes, L"one");
    // This bit tells a dialog to leave keys such as Enter to the box instead of using them itself.
    EXPECT_EQ(SendMessage(notes, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
    Key(VK_RETURN);
    Headless().Text(L"two");
    PumpUntilIdle();
    EXPECT_EQ(Text(notes), L"one\r\ntwo");
    // The caret goes from the end of "two" to the end of "one", so the backspace takes the "e".
    Key(VK_UP);
    Key(VK_BACK);
    EXPECT_EQ(Text(notes), L"on\r\ntwo");
    // The caret stands after "on". One step right crosses both characters of the line break and
    // stops before "two".
    Key(VK_RIGHT);
    Key(VK_BACK);
    EXPECT_EQ(Text(notes), L"ontwo") << "one step over CR LF, one backspace removes both";
}

TEST_F(EditTest, CentredTextSitsInTheMiddleOfTheBox)
{
    // Without a border, window and client pixels are the same.
    const HWND left = Make(WC_EDIT, L"", ES_AUTOHSCROLL, RECT{10, 10, 210, 34}, 26);
    const HWND centred = Make(WC_EDIT, L"", ES_CENTER | ES_AUTOHSCROLL, RECT{10, 50, 210, 74}, 27);
    SetWindowTextW(left, L"10.0.0.1");
    SetWindowTextW(centred, L"10.0.0.1");
    // Takes the focus from both boxes, so that no caret is counted as part of the text.
    SetFocus(host);
    PumpUntilIdle();
    // The first and last columns where anything but the background shows.
    auto inked = [](HWND edit) {
        RECT client{};
        GetClientRect(edit, &client);
        // The corner pixel stands for the background, which works because these boxes have no
        // border.
        const long background = Headless().PixelAt(edit, 0, 0);
        // Start values for a box with nothing drawn in it: both margins then come out as the full
        // width.
        int first = client.right;
        int last = -1;
        for (int x = 0; x < client.right; ++x) {
            for (int y = 0; y < client.bottom; ++y) {
                if (Headless().PixelAt(edit, x, y) != background) {
                    first = std::min(first, x);
                    last = x;
                    break;
                }
            }
        }
        // Gives the empty columns to the left and to the right of the text.
        return std::make_pair(first, client.right - 1 - last);
    };
    const auto [leftFirst, leftRest] = inked(left);
    const auto [centredFirst, centredRest] = inked(centred);
    EXPECT_LT(leftFirst, 6);
    EXPECT_GT(leftRest, 100);
    // The margins may differ a little, through rounding and the blank space inside the glyphs
    // themselves.
    EXPECT_NEAR(centredFirst, centredRest, 3);
}

} // namespace
