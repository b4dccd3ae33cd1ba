// List view: sub-item custom draw as the parent answers it, sub-item rectangles,
// and rows as high as the small image list's pictures.
#include "ControlTest.h"

#include <string>
#include <vector>

namespace {

// One custom draw notification as the parent received it, copied out because the structure behind
// lParam belongs to the sender.
struct DrawCall {
    DWORD stage;
    int item;
    int subItem;
    RECT rect;
};

// The parent asks for item and sub-item notifications; sub-item 1 asks for
// post-paint and, on row `skippedRow`, skips the list's own drawing.
class SubItemDrawTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // The static makes registration happen once for the process; registering the same class
        // name again for the next test would fail.
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = Parent;
            windowClass.lpszClassName = L"SubItemDrawParent";
            return RegisterClassExW(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        // Set before the windows exist, so that the window procedure answers from the first paint
        // on.
        calls = &m_calls;
        parent = CreateWindowExW(0, L"SubItemDrawParent", L"", WS_POPUP | WS_VISIBLE, 40, 40, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr);
        // Without a header or a border, row 0 starts at y = 0 and the client area is the full 300
        // by 200; the expected rectangles below rely on that.
        list = CreateWindowExW(0, WC_LISTVIEW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, 10, 10,
                               300, 200, parent, reinterpret_cast<HMENU>(intptr_t{60}), nullptr, nullptr);
        // Column 0 has no width, so column 1 also starts at x = 0 and covers 280 pixels.
        AddColumn(0, 0);
        AddColumn(1, 280);
        for (int row = 0; row < 12; ++row) {
            // The item itself has no text; the wide letters go into sub-item 1, where the pixel
            // counts look for them.
            LVITEMW item{LVIF_TEXT, row, 0, 0, 0, const_cast<wchar_t*>(L""), 0, 0, 0};
            SendMessage(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            std::wstring text = L"WWWWWWWW " + std::to_wstring(row);
            LVITEMW cell{0, 0, 1, 0, 0, text.data(), 0, 0, 0};
            SendMessage(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        }
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The child list goes with its parent, while the pointer is still set. After it is
        // cleared, Parent leaves every message to the default procedure.
        DestroyWindow(parent);
        calls = nullptr;
        ControlTest::TearDown();
    }
    void AddColumn(int at, int width)
    {
        LVCOLUMNW column{LVCF_WIDTH, 0, width, nullptr, 0, 0};
        SendMessage(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&column));
    }
    RECT SubItemRect(int row, int subItem, int code)
    {
        // The message reads its input from the rectangle it fills: left holds the wanted part and
        // top the sub-item.
        RECT rect{code, subItem, 0, 0};
        EXPECT_TRUE(SendMessage(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }
    // Pixels of the rectangle (list coordinates) that differ from its top-left one.
    int MarkedPixels(const RECT& rect)
    {
        // The outermost pixels on each side are left out, so lines along a cell's edge do not
        // count, and the background is taken from the first pixel inside.
        const long background = Headless().PixelAt(list, rect.left + 1, rect.top + 1);
        int marked = 0;
        for (int y = rect.top + 1; y < rect.bottom - 1; ++y)
            for (int x = rect.left + 1; x < rect.right - 1; ++x)
                marked += Headless().PixelAt(list, x, y) != background;
        return marked;
    }

    // A window procedure is static and cannot reach the fixture, so it records through the static
    // pointer instead.
    static LRESULT Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != NM_CUSTOMDRAW || calls == nullptr)
            return DefWindowProcW(window, message, wParam, lParam);
        const auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        const DWORD stage = draw->nmcd.dwDrawStage;
        const int item = static_cast<int>(draw->nmcd.dwItemSpec);
        // The stages of the list as a whole are left out, so the record holds item and sub-item
        // stages alone.
        if (stage != CDDS_PREPAINT && stage != CDDS_POSTPAINT)
            calls->push_back({stage, item, draw->iSubItem, draw->nmcd.rc});
        // Each answer opens the next level: this one asks for a call per item, the next for a call
        // per sub-item. Without it the finer stages would not be sent.
        if (stage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (stage == CDDS_ITEMPREPAINT)
            return CDRF_NOTIFYSUBITEMDRAW;
        // CDRF_SKIPDEFAULT is added for one row, while post-paint is requested for sub-item 1 in
        // every row.
        if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && draw->iSubItem == 1)
            return CDRF_NOTIFYPOSTPAINT | (item == skippedRow ? CDRF_SKIPDEFAULT : 0);
        // Sub-item 0 gets here too: the list draws it as usual and sends no post-paint for it.
        return CDRF_DODEFAULT;
    }

    static std::vector<DrawCall>* calls;
    // The row whose sub-item 1 the list must not draw; the rows beside it show what normal drawing
    // looks like.
    static int skippedRow;
    HWND parent = nullptr;
    HWND list = nullptr;
    std::vector<DrawCall> m_calls;
};

std::vector<DrawCall>* SubItemDrawTest::calls = nullptr;
int SubItemDrawTest::skippedRow = 2;

TEST_F(SubItemDrawTest, EachCellIsAskedInColumnOrderAndPostPaintComesWithTheCellRectangle)
{
    // Drops what the painting during SetUp recorded, so that one full repaint is what gets
    // counted.
    m_calls.clear();
    InvalidateRect(list, nullptr, TRUE);
    PumpUntilIdle();
    std::vector<DrawCall> row1;
    for (const DrawCall& call : m_calls)
        if (call.item == 1)
            row1.push_back(call);
    // The four are the item's pre-paint, a pre-paint for each of the two columns, and the
    // post-paint that sub-item 1 asked for.
    ASSERT_EQ(row1.size(), 4u);
    const DWORD sub = CDDS_SUBITEM;
    EXPECT_EQ(row1[0].stage, CDDS_ITEMPREPAINT);
    EXPECT_EQ(row1[1].stage, CDDS_ITEMPREPAINT | sub);
    EXPECT_EQ(row1[1].subItem, 0) << "a column of width 0 is asked too";
    EXPECT_EQ(row1[2].stage, CDDS_ITEMPREPAINT | sub);
    EXPECT_EQ(row1[3].stage, CDDS_ITEMPOSTPAINT | sub);
    EXPECT_EQ(row1[3].subItem, 1);
    // The rectangle sent with the notification must be the one the list gives when asked for the
    // cell.
    const RECT cell = SubItemRect(1, 1, LVIR_BOUNDS);
    EXPECT_TRUE(EqualRect(&row1[3].rect, &cell));

    // The skipped cell shows none of its text; its neighbour does.
    EXPECT_EQ(MarkedPixels(SubItemRect(skippedRow, 1, LVIR_BOUNDS)), 0);
    EXPECT_GT(MarkedPixels(SubItemRect(skippedRow + 1, 1, LVIR_BOUNDS)), 0);
}

TEST_F(SubItemDrawTest, SubItemRectanglesFollowTheColumnsAndTheScrolledRows)
{
    // Here too the wanted part travels in the left field and is overwritten by the answer.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(list, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row));
    // Position and height are measured, since the row height depends on the font; the cases are
    // built from these numbers.
    const int top = row.top;
    const int height = row.bottom - row.top;
    // The bounds of sub-item 0 mean the whole row, while its label is just its column, here of
    // width 0. For sub-item 1 both codes give the cell.
    const struct {
        const char* name;
        int row;
        int subItem;
        int code;
        RECT expected;
    } cases[] = {
        {"sub-item 0 bounds: the whole row", 3, 0, LVIR_BOUNDS, {0, top, row.right, top + height}},
        {"sub-item 0 label: its column", 3, 0, LVIR_LABEL, {0, top, 0, top + height}},
        {"sub-item 1 after the empty column", 3, 1, LVIR_BOUNDS, {0, top, 280, top + height}},
        {"the row below", 4, 1, LVIR_LABEL, {0, top + height, 280, top + 2 * height}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT rect = SubItemRect(c.row, c.subItem, c.code);
        EXPECT_TRUE(EqualRect(&rect, &c.expected))
            << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
    // There are two columns and twelve rows, so sub-item 2 and row 12 are the first past the end;
    // -1 tries the other side.
    for (const auto& bad : {std::pair{3, 2}, std::pair{12, 1}, std::pair{-1, 0}, std::pair{3, -1}}) {
        RECT rect{LVIR_BOUNDS, bad.second, 0, 0};
        EXPECT_FALSE(SendMessage(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(bad.first),
                                 reinterpret_cast<LPARAM>(&rect)))
            << bad.first << " " << bad.second;
    }
    EXPECT_FALSE(SendMessage(list, LVM_GETSUBITEMRECT, 3, 0));

    // One line down moves the content up by one row, so row 3 now stands one row height higher.
    SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    const RECT scrolled = SubItemRect(3, 1, LVIR_BOUNDS);
    EXPECT_EQ(scrolled.top, top - height);
}

TEST_F(SubItemDrawTest, TheSmallImageListSetsTheRowHeightUntilItIsTakenAway)
{
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    const int textHeight = row.bottom - row.top;
    // The rest needs text rows lower than 30 pixels; otherwise the image list could not be seen to
    // raise them.
    ASSERT_LT(textHeight, 30);
    const int perPage = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));

    // The list holds no pictures, so the row height must come from the size it was created with.
    const HIMAGELIST tall = ImageList_Create(1, 30, ILC_COLOR8 | ILC_MASK, 2, 2);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(tall), 0);
    // The answer is the image list set before, here none.
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(tall)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessage(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), tall);
    const RECT second = SubItemRect(1, 1, LVIR_BOUNDS);
    EXPECT_EQ(second.bottom - second.top, 30);
    EXPECT_EQ(second.top, 30);
    // Full rows alone count: 200 / 30 gives 6, and the 20 pixels left over are not a row.
    EXPECT_EQ(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0), 200 / 30);

    // A normal image list leaves the rows alone; a small one lower than the text too.
    const HIMAGELIST low = ImageList_Create(16, 8, ILC_COLOR32, 1, 1);
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(tall));
    EXPECT_EQ(SubItemRect(1, 1, LVIR_BOUNDS).top, 30);
    // Returns the list it replaces. The row is as high as the taller of text and picture, so
    // pictures of 8 pixels bring it back to the text height.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(low))),
              tall);
    EXPECT_EQ(SubItemRect(1, 1, LVIR_BOUNDS).top, textHeight);
    // A null handle removes the small image list, and the page count is that of the start again.
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0), perPage);
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, 7, reinterpret_cast<LPARAM>(tall)), 0) << "an unknown kind";

    // The list view did not take over the handles it was given; destroying them is left to the
    // caller, and succeeds.
    EXPECT_TRUE(ImageList_Destroy(tall));
    EXPECT_TRUE(ImageList_Destroy(low));
    // A handle that was destroyed must be recognised as such: the calls report failure with FALSE
    // or -1.
    EXPECT_FALSE(ImageList_Destroy(tall)) << "destroyed twice";
    int cx = 0;
    int cy = 0;
    EXPECT_FALSE(ImageList_GetIconSize(tall, &cx, &cy));
    EXPECT_EQ(ImageList_GetImageCount(tall), -1);
    EXPECT_EQ(ImageList_Create(0, 30, ILC_COLOR8, 2, 2), nullptr);
}

TEST_F(SubItemDrawTest, SimpleSelectIsKeptAndClicksStillSelectAsBefore)
{
    // A mask of 0 in wParam means that all extended styles are replaced, not a chosen few.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_SIMPLESELECT);
    EXPECT_EQ(SendMessage(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
              static_cast<LRESULT>(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_SIMPLESELECT));
    const RECT second = SubItemRect(1, 1, LVIR_BOUNDS);
    Click(At(list, 50, (second.top + second.bottom) / 2));
    // Starting from -1 makes the search include row 0.
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 1);

    // A shift click extends from the mark a program set.
    EXPECT_EQ(SendMessage(list, LVM_SETSELECTIONMARK, 0, 3), 1);
    const RECT fifth = SubItemRect(4, 1, LVIR_BOUNDS);
    Headless().KeyDown(VK_SHIFT);
    Click(At(list, 50, (fifth.top + fifth.bottom) / 2));
    Headless().KeyUp(VK_SHIFT);
    PumpUntilIdle();
    // Rows 3 and 4 are selected, from the mark to the click. Row 1 has lost its selection, which
    // is why the search from the start finds 3 first.
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
    // Returns the old mark 3, although 40 is beyond the twelve rows and leaves no mark.
    EXPECT_EQ(SendMessage(list, LVM_SETSELECTIONMARK, 0, 40), 3);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), -1) << "a row past the end clears the mark";
}

} // namespace
