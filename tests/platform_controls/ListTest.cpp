// List view, tree view, combo box and popup menu: selection rules, notifications
// and refusals of bad input.
#include "ControlTest.h"

#include <cstring>
#include <string>

namespace {

class ListTest : public ControlTest {
protected:
    HWND MakeList(DWORD style)
    {
        const HWND list = Make(WC_LISTVIEW, L"", LVS_REPORT | style, RECT{10, 10, 310, 210}, 30);
        // The field takes a non-const pointer because the same structure also serves for reading;
        // inserting just reads the text.
        LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 200, const_cast<wchar_t*>(L"Name"), 0, 0};
        SendMessage(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        for (int row = 0; row < 5; ++row) {
            // This string dies at the end of each round, so the list has to keep its own copy of
            // the text.
            std::wstring text = L"Row " + std::to_wstring(row);
            LVITEMW item{LVIF_TEXT, row, 0, 0, 0, text.data(), 0, 0, 0};
            SendMessage(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        PumpUntilIdle();
        return list;
    }
    // A screen point in the middle of the row's height, 50 pixels in and so within the 200 pixel
    // column.
    POINT Row(HWND list, int row)
    {
        RECT rect{LVIR_BOUNDS, 0, 0, 0};
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        return At(list, 50, (rect.top + rect.bottom) / 2);
    }
    static std::vector<int> Selected(HWND list)
    {
        std::vector<int> rows;
        // Each row found is the start of the next search, which looks behind it. It begins at -1
        // to include row 0 and ends when the list answers -1.
        for (int row = -1; (row = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0;)
            rows.push_back(row);
        return rows;
    }
    void ClickWith(POINT point, UINT key)
    {
        // The key stays down during the whole click, as the list has to see it while handling the
        // button.
        Headless().KeyDown(key);
        Click(point);
        Headless().KeyUp(key);
        PumpUntilIdle();
    }
};

TEST_F(ListTest, ControlAndShiftExtendTheSelectionUnlessTheListIsSingleSelect)
{
    const HWND list = MakeList(0);
    Click(Row(list, 1));
    // With Control a click flips one row and leaves the others: the first adds row 3, the second
    // removes it again.
    ClickWith(Row(list, 3), VK_CONTROL);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3}));
    ClickWith(Row(list, 3), VK_CONTROL);
    EXPECT_EQ(Selected(list), (std::vector<int>{1}));
    // A plain click leaves row 1 alone selected and makes it the start of the range, so the shift
    // click on 4 selects 1 to 4.
    Click(Row(list, 1));
    ClickWith(Row(list, 4), VK_SHIFT);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 4);

    const HWND single = MakeList(LVS_SINGLESEL);
    Click(Row(single, 1));
    // In a single-select list Control adds nothing: the selection moves from row 1 to row 3.
    ClickWith(Row(single, 3), VK_CONTROL);
    EXPECT_EQ(Selected(single), (std::vector<int>{3}));
}

TEST_F(ListTest, BadRowsAndColumnsAreRefused)
{
    const HWND list = MakeList(0);
    LVITEMW item{LVIF_TEXT, 9, 0, 0, 0, const_cast<wchar_t*>(L"x"), 0, 0, 0};
    EXPECT_FALSE(SendMessage(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // The rows run from 0 to 4, so 5 is the first index past the end.
    EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 5, 0));
    EXPECT_FALSE(SendMessage(list, LVM_SETCOLUMNWIDTH, 3, 10));
    // No item structure at all is answered with -1, the failure value of an insert.
    EXPECT_EQ(SendMessage(list, LVM_INSERTITEMW, 0, 0), -1);
    LVITEMW select{LVIF_STATE, 0, 0, LVIS_SELECTED, LVIS_SELECTED, nullptr, 0, 0, 0};
    // The row comes from wParam; the structure gives the new state and the mask of bits to change.
    SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
    ASSERT_EQ(SendMessage(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), LVIS_SELECTED);
    // Row 1 is selected, so an index cut down to 32 bits would become 1 and give the selected bit.
    // The 0 shows that the full value is checked.
    EXPECT_EQ(SendMessage(list, LVM_GETITEMSTATE, (WPARAM{1} << 32) | 1, LVIS_SELECTED), 0) << "an index past 32 bits";
    wchar_t small[4] = {};
    // Room for three characters and the terminator: "Row 2" is cut to "Row", and the answer is the
    // number of characters copied.
    LVITEMW read{LVIF_TEXT, 0, 0, 0, 0, small, 4, 0, 0};
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&read)), 3);
    EXPECT_EQ(std::wstring(small), L"Row");
    EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 4);
}

class TreeTest : public ControlTest {};

TEST_F(TreeTest, ExpandingClickingAndDeletingTellTheParent)
{
    const HWND tree = Make(WC_TREEVIEW, L"", TVS_HASBUTTONS | TVS_LINESATROOT, RECT{10, 10, 210, 210}, 40);
    // The same structure is used again for the later inserts, with the fields that differ changed
    // in between.
    TVINSERTSTRUCTW insert{TVI_ROOT, TVI_LAST, {TVIF_TEXT | TVIF_IMAGE, nullptr, 0, 0, const_cast<wchar_t*>(L"Advanced"), 0, 4, 0, 0, 0}};
    const auto parent = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    insert.hParent = parent;
    insert.item.pszText = const_cast<wchar_t*>(L"Password");
    insert.item.iImage = 5;
    const auto child = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // A value the tree did not hand out has to be refused by looking it up, not followed as a
    // pointer.
    insert.hParent = reinterpret_cast<HTREEITEM>(0x1234);
    EXPECT_EQ(SendMessage(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)), 0) << "an unknown parent";
    EXPECT_FALSE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, 0x1234));

    // The child is hidden until its parent is expanded, and a hidden item has no rectangle to ask
    // for.
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    PumpUntilIdle();
    RECT row{};
    std::memcpy(&row, &child, sizeof child); // the item the rectangle is asked for, as the message takes it
    // TRUE asks for the text part alone, so 10 pixels from its left the click lands on the label
    // and not on the button or the lines.
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row)));
    Click(At(tree, row.left + 10, (row.top + row.bottom) / 2));
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), child);
    // The child goes with its parent. It was the selected item, so the selection becomes empty and
    // the parent window is told once more.
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(parent));
    EXPECT_EQ(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0), 0);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
    // One from the expansion, one from the click and one from the deletion. The refused insert and
    // the refused selection sent nothing.
    EXPECT_EQ(Notifications(40), (std::vector<UINT>{TVN_ITEMEXPANDEDW, TVN_SELCHANGEDW, TVN_SELCHANGEDW}));
}

class ComboTest : public ControlTest {};

TEST_F(ComboTest, ArrowKeysChangeTheSelectionAndBadIndexesAreErrors)
{
    const HWND combo = Make(WC_COMBOBOX, L"", CBS_DROPDOWNLIST, RECT{10, 10, 160, 34}, 50);
    for (const wchar_t* text : {L"1080p", L"720p"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // The first click opens the list and the second closes it, so the arrow keys below work on the
    // closed box.
    Click(Center(combo));
    Click(Center(combo));
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Nothing is selected at first, so the three presses go from -1 to 0, to 1, and then stay at
    // the last entry.
    Headless().KeyDown(VK_DOWN);
    Headless().KeyDown(VK_DOWN);
    Headless().KeyDown(VK_DOWN);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    wchar_t shown[16] = {};
    GetWindowTextW(combo, shown, 16);
    EXPECT_EQ(std::wstring(shown), L"720p");
    // An index past the end is reported as an error and also clears the selection, as the next
    // line shows.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 9, 0), CB_ERR);
    const std::vector<UINT> codes = Commands(50);
    // Two of the three key presses changed something. Setting the selection by message adds no
    // notification.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 2);
}

class MenuTest : public ControlTest {};

TEST_F(MenuTest, AChosenItemIsReturnedAndADismissedMenuSendsNothing)
{
    // The order matters for the clicks below: the disabled entry is at the top, the separator in
    // the middle and Delete at the bottom.
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 7, L"Disabled");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 8, L"Delete");
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    const POINT at = At(host, 100, 100);

    // TrackPopupMenu does not return until the menu is closed, so the input has to be set up
    // beforehand and runs while the menu is open.
    Headless().SetModalScript({[](HWND window) {
                                   RECT rect{};
                                   GetWindowRect(window, &rect);
                                   // Hits the disabled entry, which must neither close the menu
                                   // nor be chosen; the second click then reaches Delete.
                                   Headless().Click(POINT{rect.left + 30, rect.top + 8});
                                   Headless().Click(POINT{rect.left + 30, rect.bottom - 8});
                               },
                               nullptr});
    // With TPM_RETURNCMD the result is the id of the chosen entry.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, host, nullptr), 8);

    Headless().SetModalScript({[](HWND) { Headless().KeyDown(VK_ESCAPE); }, nullptr});
    // Without TPM_RETURNCMD the result says that the menu was shown, so it is true even when
    // Escape closes it.
    EXPECT_TRUE(TrackPopupMenu(menu, 0, at.x, at.y, 0, host, nullptr));
    PumpUntilIdle();
    // Covers both menus: the first choice was returned instead of sent, and the second menu was
    // dismissed.
    EXPECT_TRUE(Commands(8).empty());
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(TrackPopupMenu(menu, 0, at.x, at.y, 0, host, nullptr));
}

} // namespace
