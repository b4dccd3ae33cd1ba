// The monitor chooser: entries from the zone lists, rows, selection of row 0 by
// timer 1 and the panes it leads to, clicking, drag scrolling and paging.
#include "SyncConsole.h"

#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/MonitorInfoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

namespace sync_test {
namespace {

// Tests of the chooser in a running console connected to the test server. RebuildChooser fills its
// entries from the zone lists and ShowEntries puts them in by hand; either way the list makes its
// rows in Items from them. A choice reaches the console as UM_MONITOR_ITEM_SELECTED with the row's
// index and the list's RebuildCount, and the console then builds the panes and asks the server for
// their routing. The tests therefore look at the selection, at WallHost and at the lines the
// server received. StartConsole has to come first, as Lumora() and List() are used without a
// check.
class Chooser : public SyncConsole {
protected:
    // Rows of the given entries, drawn once.
    void ShowEntries(std::vector<MonitorEntry> entries)
    {
        // The entries must be in place before the list is reset and painted. The sequence also
        // moves RebuildCount on, which makes messages of the rows before it stale.
        Lumora()->MonitorChooser.Entries = std::move(entries);
        List().Reset();
        List().Invalidate();
        // Paints at once instead of waiting for the message loop.
        List().UpdateWindow();
        PumpUntilIdle();
    }
    // The backend's mouse calls take screen coordinates, while row rectangles are in the list's
    // own.
    POINT ScreenPoint(int x, int y) const
    {
        POINT point{x, y};
        ClientToScreen(List().GetSafeHwnd(), &point);
        return point;
    }
    int ListHeight() const
    {
        CRect client;
        List().GetClientRect(&client);
        return client.Height();
    }
};

TEST_F(Chooser, EntriesFollowTheZoneListsAndTimerOneBuildsThePanesOfRowZero)
{
    StartConsole();
    RebuildChooser();
    std::vector<std::pair<std::string, int>> entries;
    for (const MonitorEntry& entry : Lumora()->MonitorChooser.Entries)
        entries.emplace_back(entry.TrueName, entry.Kind);
    // Ten entries of kind 0, one of kind 2 and three of kind 3 make the 14 rows below. Rx10 stands
    // after Rx9, so the names are not sorted as text.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Rx1", 0}, {"Rx2", 0}, {"Rx3", 0},  {"Rx4", 0}, {"Rx5", 0},  {"Rx6", 0},    {"Rx7", 0},
        {"Rx8", 0}, {"Rx9", 0}, {"Rx10", 0}, {"MV1", 2}, {"Hall", 3}, {"Stage", 3}, {"Gallery", 3}};
    EXPECT_EQ(entries, expected);
    ASSERT_EQ(List().Items.size(), 14u);
    // Row 10, counted from 0, is MV1: the row shows the display name, while TrueName is the name
    // used towards the server.
    EXPECT_EQ(List().Items[10].DisplayName, "Lobby Multiview");
    EXPECT_EQ(List().SelectedIndex, -1);

    // Marks where the lines caused by the selection begin, so the startup's own lines stay out of
    // the comparison.
    const size_t before = LineCount();
    SelectFirstRow();
    // The "param info" reply then asks the routing again.
    ASSERT_TRUE(WaitForLines(before + 3));
    EXPECT_EQ(List().SelectedIndex, 0);
    EXPECT_EQ(Lumora()->WallHost.CurrentTitle, L"Rx1");
    const std::vector<std::string> lines = ReceivedLines();
    // The order counts: the row's own routing, its parameters, then the whole routing asked for by
    // the reply. The space after "param get Rx1" is part of the line.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
              (std::vector<std::string>{"matrix get Rx1", "param get Rx1 ", "matrix get"}));
    EXPECT_EQ(Lumora()->WallHost.Panes.size(), 1u);
    SaveScreenshot(Lumora()->MonitorChooser.GetSafeHwnd(), "monitor-chooser.png");

    // A reconnection starts over: the chooser's rows go, timer 1 selects row 0
    // again and its panes are built again.
    Lumora()->ConnectCenterDevice();
    // Both are awaited because the chooser is rebuilt from the zone lists, which have to be in
    // again by then.
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; }, 10000));
    EXPECT_TRUE(Lumora()->WallHost.Panes.empty());
    RebuildChooser();
    EXPECT_EQ(List().SelectedIndex, -1);
    const size_t again = LineCount();
    SelectFirstRow();
    ASSERT_TRUE(WaitForLines(again + 2));
    // Counted over the whole run, so 2 means one request for each of the two selections.
    EXPECT_EQ(LinesStartingWith("matrix get Rx1").size(), 2u);
    EXPECT_EQ(Lumora()->WallHost.Panes.size(), 1u);
}

TEST_F(Chooser, RowsAreMatchedByDisplayNameAndEntriesWithoutANameTakeNoRow)
{
    StartConsole();
    // The fields are true name, display name and kind. B has no display name and C shares the one
    // of A.
    ShowEntries({{"A", "Shared", 0}, {"B", "", 0}, {"C", "Shared", 3}, {"D", "Other", 2}});
    // Row height and gap are scaled and cut to whole pixels separately; at a scale of 1.5 the gap
    // is still 1. Cutting their sum instead could differ by a pixel.
    const int pitch = static_cast<int>(CMonitorInfoStatic::kRowHeight * theApp.ScaleX) + static_cast<int>(theApp.ScaleX);
    ASSERT_EQ(List().Items.size(), 2u);
    EXPECT_EQ(List().Items[0].TrueName, "A") << "a row keeps the name it was made with";
    // Only named entries take a place: A has 0, C has 1 and D has 2. The row made for A moves on
    // to C's place, so place 0 stays empty and the row of D starts at two pitches.
    EXPECT_EQ(List().Items[0].Rect.top, pitch) << "the shared row ends at the later entry's place";
    EXPECT_EQ(List().Items[1].TrueName, "D");
    EXPECT_EQ(List().Items[1].Rect.top, 2 * pitch);
}

TEST_F(Chooser, AMessageOfAnEarlierRebuildIsIgnored)
{
    StartConsole();
    ShowEntries({{"Rx1", "One", 0}, {"Rx2", "Two", 0}});
    // Kept from the first rebuild, as a message still waiting in the queue would carry it.
    const int stale = List().RebuildCount;
    ShowEntries({{"Rx3", "Three", 0}});
    const size_t before = LineCount();
    Lumora()->SendMessage(UM_MONITOR_ITEM_SELECTED, 1, stale);
    // Here the count is current but the index lies beyond the one row. Both kinds of bad message
    // are answered with 1 and ask the server nothing.
    EXPECT_EQ(Lumora()->SendMessage(UM_MONITOR_ITEM_SELECTED, 5, List().RebuildCount), 1);
    EXPECT_EQ(Lumora()->SendMessage(UM_MONITOR_ITEM_SELECTED, 1, stale), 1);
    PumpUntilIdle();
    EXPECT_EQ(LineCount(), before);
}

TEST_F(Chooser, PagingButtonsMoveTheOffsetByWholeListHeights)
{
    StartConsole();
    RebuildChooser();
    const int h = ListHeight();
    ASSERT_GT(h, 0);
    struct Case {
        const char* name;
        int content;
        int offset;
        bool down;
        int expectedOffset;
        int up;
        int downEnabled;
    };
    // Offsets are 0 or negative. The lowest is the list height less the content: with h = 100 that
    // is 100 - 250 = -150, so a page down from -100 stops there and not at -200. Odd heights agree
    // as well: for 101, 101 - 252 equals -101 - 50.
    const Case cases[] = {
        {"down from the top, two pages and a half", 5 * h / 2, 0, true, -h, 1, 1},
        {"down onto the last part", 5 * h / 2, -h, true, -h - h / 2, 1, 0},
        {"down at the end stays", 5 * h / 2, -(3 * h / 2), true, -(3 * h / 2), 1, 0},
        {"up by a page", 5 * h / 2, -(3 * h / 2), false, -h / 2, 1, 1},
        {"up back to the top", 5 * h / 2, -h / 2, false, 0, 0, 1},
        {"up at the top stays", 5 * h / 2, 0, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly, so no case depends on where the one before it ended.
        List().ContentHeight = c.content;
        List().ScrollOffset = c.offset;
        if (c.down)
            Lumora()->MonitorChooser.DownButton.SendMessage(BM_CLICK, 0, 0);
        else
            Lumora()->MonitorChooser.UpButton.SendMessage(BM_CLICK, 0, 0);
        PumpUntilIdle();
        EXPECT_EQ(List().ScrollOffset, c.expectedOffset);
        EXPECT_EQ(List().UpEnabled, c.up);
        EXPECT_EQ(List().DownEnabled, c.downEnabled);
        // The flags above are kept apart from the real state of the buttons, so both are tested.
        // The comparisons turn each side into a bool first.
        EXPECT_EQ(Lumora()->MonitorChooser.UpButton.IsWindowEnabled() != FALSE, c.up != 0);
        EXPECT_EQ(Lumora()->MonitorChooser.DownButton.IsWindowEnabled() != FALSE, c.downEnabled != 0);
    }
}

TEST_F(Chooser, ARowsTallerThanTheListShowTheButtonsWithUpDisabled)
{
    StartConsole();
    RebuildChooser();
    // Without this the test would say nothing, since rows that fit need no paging.
    ASSERT_GT(List().ContentHeight, ListHeight());
    // Reads the button's own style bit, which does not depend on whether its parents are visible.
    EXPECT_TRUE(Lumora()->MonitorChooser.UpButton.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(Lumora()->MonitorChooser.UpButton.IsWindowEnabled());
    EXPECT_TRUE(Lumora()->MonitorChooser.DownButton.IsWindowEnabled());
}

TEST_F(Chooser, APressAndReleaseClicksTwoPixelsStillClickThreeScroll)
{
    StartConsole();
    RebuildChooser();
    HeadlessBackend* backend = HeadlessBackend::Current();
    // A copy, so the point stays valid whatever the selection does to the rows.
    const CRect third = List().Items[2].Rect;
    const int x = third.CenterPoint().x;
    const int y = third.CenterPoint().y;

    backend->MouseDown(ScreenPoint(x, y));
    backend->MouseUp(ScreenPoint(x, y));
    PumpUntilIdle();
    EXPECT_EQ(List().SelectedIndex, 2);
    EXPECT_EQ(Lumora()->WallHost.CurrentTitle, L"Rx3");

    const CRect fourth = List().Items[3].Rect;
    backend->MouseDown(ScreenPoint(x, fourth.CenterPoint().y));
    backend->MouseMove(ScreenPoint(x, fourth.CenterPoint().y - 2));
    backend->MouseUp(ScreenPoint(x, fourth.CenterPoint().y - 2));
    PumpUntilIdle();
    EXPECT_EQ(List().ScrollOffset, 0);
    EXPECT_EQ(List().SelectedIndex, 3) << "2 px is still a click";

    // Pressed on the third row while the fourth is selected, so a wrong selection would show as a
    // change from 3 to 2.
    backend->MouseDown(ScreenPoint(x, y));
    backend->MouseMove(ScreenPoint(x, y - 3));
    PumpUntilIdle();
    EXPECT_EQ(List().DragScrolling, 1);
    // The content follows the pointer by the full 3 px; the distance needed to start the drag is
    // not taken off.
    EXPECT_EQ(List().ScrollOffset, -3);
    backend->MouseUp(ScreenPoint(x, y - 3));
    PumpUntilIdle();
    EXPECT_EQ(List().DragScrolling, 0);
    EXPECT_EQ(List().SelectedIndex, 3) << "a drag selects nothing";
    // At offset -3 a part of the content lies above the list, so there is something to go up to.
    EXPECT_EQ(List().UpEnabled, 1);
}

} // namespace
} // namespace sync_test
