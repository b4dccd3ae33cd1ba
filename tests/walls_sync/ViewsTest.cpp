// The views the operator moves between: the Displays list's selection as drawn,
// the All Sources grid beside the status line and the function row, and Back,
// which returns to the highlighted display.
#include "SyncConsole.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

namespace sync_test {
namespace {

HeadlessBackend& Headless()
{
    return *HeadlessBackend::Current();
}

class Views : public SyncConsole {
protected:
    // The console with the Displays list drawn and its first row chosen by timer 1.
    void StartWithFirstDisplay()
    {
        StartConsole();
        RebuildChooser();
        SelectFirstRow();
        ASSERT_TRUE(PumpUntil([&] { return Lumora()->WallHost.Panes.size() == 1; }, 5000));
        PumpUntilIdle();
    }
    CRect InMain(const CWnd& window) const
    {
        CRect rect;
        window.GetWindowRect(&rect);
        Lumora()->ScreenToClient(&rect);
        return rect;
    }
    // A press and release on the middle of a row of the Displays list.
    void ClickDisplay(int row)
    {
        POINT point = List().Items.at(static_cast<size_t>(row)).Rect.CenterPoint();
        ClientToScreen(List().GetSafeHwnd(), &point);
        Headless().MouseDown(point);
        Headless().MouseUp(point);
        PumpUntilIdle();
        // The next press is no double click.
        Headless().AdvanceTime(1000);
    }
    // Whether the row shows the light selected ground beside its centred name.
    bool RowLit(int row) const
    {
        const CRect rect = List().Items.at(static_cast<size_t>(row)).Rect;
        const long pixel = Headless().PixelAt(List().GetSafeHwnd(), rect.left + 14, rect.CenterPoint().y);
        return ((pixel >> 16) & 0xFF) > 128 && ((pixel >> 8) & 0xFF) > 128 && (pixel & 0xFF) > 128;
    }
    void Press(UINT id)
    {
        CLumoraDlg& main = *Lumora();
        main.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(main.GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
        PumpUntilIdle();
    }
    // The status strip shows what a full repaint draws there: the status text once,
    // no line left from another view.
    void ExpectOneStatusLine()
    {
        CLumoraDlg& main = *Lumora();
        const CRect strip = main.StatusRect();
        const std::vector<long> shown = PixelsOf(main.GetSafeHwnd(), strip);
        // The grey text on the dark ground: its red channel rises where it draws.
        EXPECT_NE(std::count_if(shown.begin(), shown.end(), [](long pixel) { return ((pixel >> 16) & 0xFF) > 60; }),
                  0)
            << "the status text is drawn";
        main.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpUntilIdle();
        EXPECT_EQ(PixelsOf(main.GetSafeHwnd(), strip), shown) << "and nothing else";
    }
    std::vector<CPngButton*> FunctionRow() const
    {
        CLumoraDlg& main = *Lumora();
        return {&main.AllButton,     &main.EnviroCallButton, &main.PresetButton,  &main.Preset1Button,
                &main.Preset2Button, &main.Preset3Button,    &main.PowerOnButton, &main.PowerOffButton,
                &main.TxFullScreenButton};
    }
};

TEST_F(Views, TheDisplaysListRepaintsTheRowThatLosesTheSelection)
{
    StartWithFirstDisplay();
    ASSERT_TRUE(RowLit(0));
    for (int row : {1, 2, 3})
        ClickDisplay(row);
    EXPECT_EQ(List().SelectedIndex, 3);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(RowLit(row), row == 3);
    }
    SaveScreenshot(Lumora()->MonitorChooser.GetSafeHwnd(), "displays-list.png");
}

TEST_F(Views, BackEmptiesThePageTitleSoNoParameterRequestNamesAWallNoLongerShown)
{
    StartWithFirstDisplay();
    CLumoraDlg& main = *Lumora();
    // The title a page of group walls gave the host.
    main.WallHost.CurrentTitle = L"Stage";
    main.ViewMode = 1;
    Press(IDC_LUMORA_BACK);
    EXPECT_EQ(main.WallHost.CurrentTitle, L"");
    const size_t before = LineCount();
    EXPECT_EQ(main.SendMessage(UM_REQUEST_PARAMS, 0, 0), 1);
    PumpUntilIdle();
    EXPECT_TRUE(LinesStartingWith("param get Stage").empty());
    EXPECT_EQ(LineCount(), before);
}

TEST_F(Views, TheAllSourcesGridLeavesTheStatusLineAndTheFunctionRowUncovered)
{
    CSettingsDocument::GetInstance()->UpdateValues([](SettingsValues& values) {
        values.screenall = 1;
        values.switchall = 1;
    });
    StartWithFirstDisplay();
    CLumoraDlg& main = *Lumora();
    main.RefreshOptionalButtons(SW_SHOW);
    PumpUntilIdle();
    const HWND window = main.GetSafeHwnd();
    const CRect status = main.StatusRect();
    std::vector<std::pair<CPngButton*, std::vector<long>>> rowBefore;
    for (CPngButton* button : FunctionRow())
        if (button->IsWindowVisible() && button != &main.TxFullScreenButton)
            rowBefore.emplace_back(button, PixelsOf(window, InMain(*button)));
    ASSERT_EQ(rowBefore.size(), 3u) << "To All Screens, Displays On and Off";

    Press(IDC_LUMORA_TX_FULLSCREEN);
    ASSERT_EQ(main.ViewMode, 2);
    ASSERT_GT(main.TxFullStrip.TileCount(), 0);
    const CRect grid = InMain(main.TxFullStrip);
    CRect overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &grid, &status)) << "the status line";
    std::vector<CWnd*> beside = {&main.BackButton, &main.VideoListLeftButton, &main.VideoListRightButton,
                                 &main.MonitorChooser};
    for (CPngButton* button : FunctionRow())
        beside.push_back(button);
    for (CWnd* other : beside) {
        SCOPED_TRACE(other->GetDlgCtrlID());
        if (other->IsWindowVisible()) {
            const CRect rect = InMain(*other);
            EXPECT_FALSE(IntersectRect(&overlap, &grid, &rect));
        }
    }
    SaveScreenshot(window, "all-sources.png");
    ExpectOneStatusLine();
    for (const auto& [button, pixels] : rowBefore) {
        SCOPED_TRACE(button->GetDlgCtrlID());
        EXPECT_TRUE(button->IsWindowVisible());
        EXPECT_EQ(PixelsOf(window, InMain(*button)), pixels) << "drawn whole, as in the normal view";
    }
}

TEST_F(Views, BackFromAllSourcesShowsTheHighlightedDisplayAgainAndAClickOnItAlwaysShowsItsPanes)
{
    StartWithFirstDisplay();
    ClickDisplay(2);
    CLumoraDlg& main = *Lumora();
    ASSERT_EQ(List().SelectedIndex, 2);
    ASSERT_EQ(main.WallHost.Panels.size(), 1u);
    const std::wstring panel = main.WallHost.Panels.front()->Title;

    Press(IDC_LUMORA_TX_FULLSCREEN);
    ASSERT_TRUE(main.WallHost.Panes.empty());
    main.WallHost.CurrentTitle = L"Old page";
    const size_t before = LineCount();
    Press(IDC_LUMORA_BACK);
    ASSERT_TRUE(PumpUntil([&] { return main.WallHost.Panes.size() == 1; }, 5000)) << "the display's pane";
    ASSERT_TRUE(WaitForLines(before + 2));
    PumpUntilIdle();
    EXPECT_EQ(main.ViewMode, 0);
    EXPECT_TRUE(main.WallHost.IsWindowVisible());
    EXPECT_TRUE(main.MonitorChooser.IsWindowVisible());
    EXPECT_TRUE(main.TxStrip.IsWindowVisible());
    EXPECT_EQ(List().SelectedIndex, 2);
    ASSERT_EQ(main.WallHost.Panels.size(), 1u);
    EXPECT_EQ(main.WallHost.Panels.front()->Title, panel) << "with its side panel";
    EXPECT_FALSE(main.WallHost.Panels.front()->LayoutList.Items.empty()) << "and its layouts";
    EXPECT_EQ(main.WallHost.CurrentTitle, Utf8ToWide(List().Items[2].TrueName)) << "the page shown, not the old one";
    EXPECT_EQ(LinesStartingWith("matrix get " + List().Items[2].TrueName).size(), 2u);
    EXPECT_EQ(main.StatusText, CLanguageTable::GetInstance()->Translate(L"NOTIFY_CONN_CENTER_DEV_SUCC"));
    ExpectOneStatusLine();

    // Back during a connection attempt leaves the rows of the zone before alone.
    Press(IDC_LUMORA_TX_FULLSCREEN);
    main.Connecting = 1;
    Press(IDC_LUMORA_BACK);
    PumpUntilIdle();
    EXPECT_TRUE(main.WallHost.Panes.empty());
    EXPECT_FALSE(main.MonitorChooser.IsWindowVisible());
    main.Connecting = 0;

    // Whatever emptied the host, a click on the highlighted row shows its panes.
    main.MonitorChooser.ShowWindow(SW_SHOW);
    PumpUntilIdle();
    ASSERT_TRUE(main.WallHost.Panes.empty());
    ClickDisplay(2);
    ASSERT_TRUE(PumpUntil([&] { return main.WallHost.Panes.size() == 1; }, 5000));
    EXPECT_EQ(main.WallHost.Panels.front()->Title, panel);
}

} // namespace
} // namespace sync_test
