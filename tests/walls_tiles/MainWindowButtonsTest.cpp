// The main window's eighteen buttons: places and pictures on two desktops, the
// function row that follows the settings, and the window-level buttons.
#include "tests/walls_tiles/ConsoleTiles.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

namespace tiles_test {
namespace {

// Adds to the console fixture a conversion into the main window's coordinates and a check of the
// button corners, which two tests run on different desktops.
class MainWindowButtons : public ConsoleTiles {
protected:
    CRect InMain(const CWnd& window) const
    {
        // The window's rectangle arrives in screen coordinates; converted, it can be compared with
        // the client rectangle and with the other children of the main window.
        CRect rect = WindowRect(window.GetSafeHwnd());
        Lumora()->ScreenToClient(&rect);
        return rect;
    }
    // The table's corners from the strip and the wall host as they stand.
    void ExpectCorners()
    {
        CLumoraDlg& main = *Lumora();
        const double s = theApp.LayoutScale();
        CRect client;
        main.GetClientRect(&client);
        // Host and strip are read from the live windows, so the table checks where buttons stand
        // relative to them, not where those two stand themselves.
        const CRect host = InMain(main.WallHost);
        const CRect strip = InMain(main.TxStrip);
        // The cast drops the fraction instead of rounding: 100.8 becomes 100. Rounding here would
        // put expected corners one pixel off at scales that are not whole.
        const auto t = [](double value) { return static_cast<int>(value); };
        const int wallY = t((host.bottom - host.top) / 2 - 82 * s + host.top);
        // The gap is halved in whole pixels before scaling: a strip 200 high gives 37 / 2 = 18,
        // which is then multiplied by the scale.
        const int stripY = t(((strip.bottom - strip.top) - 163) / 2 * s + strip.top);
        const int rowY = t(strip.bottom + 10 * s);
        // The row is laid out from right to left, each corner starting from the already truncated
        // one before it. At scale 1 with the strip's right edge at 1800, the corners are 1660,
        // 1519, 1328, 1187, 1046, 905 and 764. Computing them all straight from the strip's edge
        // could differ by a pixel at other scales.
        const int x1036 = t(strip.right - 140 * s);
        const int x1035 = t(x1036 - 1 - 140 * s);
        const int x1051 = t(x1035 - 1 - 190 * s);
        const int x1034 = t(x1051 - 1 - 140 * s);
        const int x1033 = t(x1034 - 1 - 140 * s);
        const int x1032 = t(x1033 - 1 - 140 * s);
        const int x1037 = t(x1032 - 1 - 140 * s);
        const struct {
            int id;
            POINT corner;
            SIZE picture;
        } table[] = {
            {1001, {t(30 * s), t(20 * s)}, {72, 72}},       {1003, {t(client.right - 251 * s), 0}, {84, 64}},
            {1030, {t(client.right - 167 * s), 0}, {84, 64}}, {1014, {t(client.right - 84 * s), 0}, {84, 64}},
            {1012, {t(host.left - 96 * s), wallY}, {76, 163}}, {1011, {t(host.right + 20 * s), wallY}, {76, 163}},
            {1013, {t(strip.left - 96 * s), stripY}, {76, 163}},
            {1016, {t(strip.right + 10 * s), stripY}, {76, 163}},
            {1036, {x1036, rowY}, {130, 111}},                {1035, {x1035, rowY}, {130, 111}},
            {1051, {x1051, rowY}, {180, 111}},                {1034, {x1034, rowY}, {130, 111}},
            {1033, {x1033, rowY}, {78, 111}},                 {1032, {x1032, rowY}, {130, 111}},
            {1037, {x1037, rowY}, {130, 111}},                {1050, {t(x1037 - 1 - 146 * s), rowY}, {136, 111}},
            {1031, {t(167 * s), t(rowY + 5 * s)}, {260, 90}},
        };
        // Visibility plays no part here: a hidden button still has a rectangle, so optional
        // buttons are checked even while the settings hide them.
        for (const auto& row : table) {
            SCOPED_TRACE(row.id);
            const CRect rect = InMain(*main.GetDlgItem(row.id));
            EXPECT_EQ(rect.left, row.corner.x);
            EXPECT_EQ(rect.top, row.corner.y);
            EXPECT_EQ(rect.Width(), t(row.picture.cx * s));
            EXPECT_EQ(rect.Height(), t(row.picture.cy * s));
            EXPECT_LE(rect.bottom, client.bottom) << "inside the window";
            // Picks out the function row by height. Button 1031 stands 5 scaled pixels lower than
            // its neighbours, which is why this is not a test for equality.
            if (row.corner.y >= rowY) {
                CRect overlap;
                EXPECT_FALSE(IntersectRect(&overlap, &rect, &strip)) << "the row covers no tile";
                EXPECT_FALSE(IntersectRect(&overlap, &rect, &host)) << "nor a wall pane";
            }
        }
    }
};

TEST_F(MainWindowButtons, TheButtonsStandWhereTheTableSaysWithTheirPicturesAndCaptions)
{
    StartConsole();
    ExpectCorners();
    // Every optional button shown, for the picture.
    Lumora()->WallHost.ReceiverGroupName = L"Lobby Wall";
    // The group name has to be set before this call, because the preset buttons stay hidden
    // without one.
    Lumora()->RefreshOptionalButtons(SW_SHOW);
    // The window buttons stay hidden after a passed user check, as here.
    for (CPngButton* button : {&Lumora()->EnviroCallButton, &Lumora()->TxFullScreenButton, &Lumora()->PowerOffButton})
        button->ShowWindow(SW_SHOW);
    ShowStatusPictures(Lumora()->TxStrip);
    SaveScreenshot(Lumora()->GetSafeHwnd(), "main-window-buttons.png");
}

TEST_F(MainWindowButtons, OnADesktopThatIsNotSixteenByNineTheCornersFollowTheSmallerFactor)
{
    // The desktop must have its size before the console starts. StartConsole is not used, as it
    // passes a fixed height of 1080; 1920 by 1200 is 120 pixels taller than sixteen by nine at
    // that width.
    HeadlessBackend::Current()->SetDesktopSize({1920, 1200});
    Start(kServerAddress);
    InitLumora(0, 0, 1920, 1200, true, host);
    ASSERT_NE(Lumora(), nullptr);
    ExpectCorners();
}

TEST_F(MainWindowButtons, TheFunctionRowFollowsTheSettings)
{
    StartConsole();
    CLumoraDlg& main = *Lumora();
    // The cases separate the settings from each other. Enviro shows only with both its setting and
    // an address, and then the full-screen button gives way to it; presets need their setting and
    // a group. The last two cases show that screenall drives the power buttons and switchall
    // drives AllButton.
    const struct {
        const char* name;
        int enviro, preset, screenall, switchall;
        const wchar_t* group;
        bool address;
        bool enviroShown, fullScreenShown, presetsShown, powerShown, allShown;
    } cases[] = {
        {"all off", 0, 0, 0, 0, L"", false, false, true, false, false, false},
        {"presets need a group", 1, 1, 1, 1, L"", false, false, true, false, true, true},
        {"group and presets", 1, 1, 1, 1, L"Lobby Wall", false, false, true, true, true, true},
        {"stored address", 1, 0, 0, 1, L"Lobby Wall", true, true, false, false, false, true},
        {"address but Enviro off", 0, 0, 1, 0, L"Lobby Wall", true, false, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSettingsDocument::GetInstance()->UpdateValues([&](SettingsValues& values) {
            values.Enviro = c.enviro;
            values.preset = c.preset;
            values.screenall = c.screenall;
            values.switchall = c.switchall;
        });
        // Written on every pass, with an empty address where the case has none, so that the
        // address stored for Lobby Wall by one case does not reach the next.
        CfgSetEnviroItem(c.group, c.address ? L"http://127.0.0.164/enviro" : L"", L"");
        main.WallHost.ReceiverGroupName = c.group;
        // Shown beforehand, so that the hidden state expected with a stored address can only come
        // from the refresh, and no case inherits it from the one before.
        main.TxFullScreenButton.ShowWindow(SW_SHOW);
        main.RefreshOptionalButtons(SW_SHOW);
        EXPECT_EQ(main.EnviroCallButton.IsWindowVisible() != FALSE, c.enviroShown);
        EXPECT_EQ(main.TxFullScreenButton.IsWindowVisible() != FALSE, c.fullScreenShown);
        for (CPngButton* preset : {&main.PresetButton, &main.Preset1Button, &main.Preset2Button, &main.Preset3Button})
            EXPECT_EQ(preset->IsWindowVisible() != FALSE, c.presetsShown);
        EXPECT_EQ(main.PowerOnButton.IsWindowVisible() != FALSE, c.powerShown);
        EXPECT_EQ(main.PowerOffButton.IsWindowVisible() != FALSE, c.powerShown);
        EXPECT_EQ(main.AllButton.IsWindowVisible() != FALSE, c.allShown);

        // The settings window's closing sets the power buttons and the target alone.
        main.PowerOnButton.ShowWindow(SW_SHOW);
        main.AllButton.ShowWindow(SW_HIDE);
        // In the stored-address case both buttons start out wrong: the message has to hide
        // PowerOnButton and bring AllButton back.
        main.SendMessage(UM_SETTINGS_CLOSED, 0, 0);
        EXPECT_EQ(main.PowerOnButton.IsWindowVisible() != FALSE, c.powerShown);
        EXPECT_EQ(main.AllButton.IsWindowVisible() != FALSE, c.allShown);
    }
}

TEST_F(MainWindowButtons, SettingsOpenOnlyWithTheFlagAndTheArrowsPageTheStripOfTheView)
{
    StartConsole();
    CLumoraDlg& main = *Lumora();
    int opened = 0;
    // The script counts the modal windows that open. It holds a reference to the local counter, so
    // it is removed again before the test ends.
    HeadlessBackend::Current()->SetModalScript({[&](HWND) { ++opened; }, [](HWND) { return false; }});
    main.SettingButton.UserFlag = 0;
    main.SendMessage(WM_COMMAND, IDC_LUMORA_SETTING, 0);
    EXPECT_EQ(opened, 0);
    main.SettingButton.UserFlag = 1;
    main.SendMessage(WM_COMMAND, IDC_LUMORA_SETTING, 0);
    EXPECT_EQ(opened, 1);
    HeadlessBackend::Current()->SetModalScript({});

    // The first tile's left edge stands for the page: paging right moves it left, and paging back
    // must return it to exactly the same pixel.
    const int first = WindowRect(main.TxStrip.Tiles[0]->GetSafeHwnd()).left;
    main.SendMessage(WM_COMMAND, IDC_LUMORA_VIDEOLIST_RIGHT, 0);
    EXPECT_LT(WindowRect(main.TxStrip.Tiles[0]->GetSafeHwnd()).left, first);
    main.SendMessage(WM_COMMAND, IDC_LUMORA_VIDEOLIST_LEFT, 0);
    EXPECT_EQ(WindowRect(main.TxStrip.Tiles[0]->GetSafeHwnd()).left, first);

    // Only the mode is set, without building the grid. The same arrow command must now leave the
    // normal strip where it is.
    main.ViewMode = 2;
    main.SendMessage(WM_COMMAND, IDC_LUMORA_VIDEOLIST_RIGHT, 0);
    EXPECT_EQ(WindowRect(main.TxStrip.Tiles[0]->GetSafeHwnd()).left, first) << "the full-screen strip pages";
    main.ViewMode = 0;
}

TEST_F(MainWindowButtons, CloseAsksFirstAndMinimiseIconifiesTheHostsWindow)
{
    StartConsole();
    CLumoraDlg& main = *Lumora();
    int answer = IDCANCEL;
    // The script reads the answer by reference, so changing the variable later turns Cancel into
    // OK without installing a new script.
    HeadlessBackend::Current()->SetMessageBoxScript([&](const HeadlessBackend::MessageBoxRecord&) { return answer; });
    main.SendMessage(WM_COMMAND, IDC_LUMORA_CLOSE, 0);
    EXPECT_TRUE(main.IsWindowVisible());
    EXPECT_EQ(main.TxStrip.TileCount(), 8) << "Cancel leaves everything";

    main.SendMessage(WM_COMMAND, IDC_LUMORA_MIN, 0);
    // The minimise command must act on the host's window; the main window's own style stays
    // without the minimised bit.
    EXPECT_NE(GetWindowLong(host, GWL_STYLE) & WS_MINIMIZE, 0);
    EXPECT_EQ(GetWindowLong(main.GetSafeHwnd(), GWL_STYLE) & WS_MINIMIZE, 0);

    answer = IDOK;
    main.SendMessage(WM_COMMAND, IDC_LUMORA_CLOSE, 0);
    // The dialog object is still there after closing, so its hidden window, emptied strip and
    // disabled button can be read through the same reference.
    EXPECT_FALSE(main.IsWindowVisible());
    EXPECT_EQ(main.TxStrip.TileCount(), 0);
    EXPECT_FALSE(main.CloseButton.IsWindowEnabled());
    EXPECT_EQ(CJsonDataManager::GetInstance()->FindTransmitter("Enc1"), nullptr) << "the model is emptied in place";
    HeadlessBackend::Current()->SetMessageBoxScript({});
}

TEST_F(MainWindowButtons, BackFromTheFullScreenGridRebuildsTheRowAndPlaysItsFirstPage)
{
    StartConsole();
    CLumoraDlg& main = *Lumora();
    // The names are kept before the grid opens, because opening it empties the strip. They are
    // compared in order afterwards, so a rebuilt row in another order fails.
    const std::vector<std::string> row = StripNames();
    main.SendMessage(WM_COMMAND, IDC_LUMORA_TX_FULLSCREEN, 0);
    ASSERT_EQ(main.ViewMode, 2);
    ASSERT_GT(main.TxFullStrip.TileCount(), 0);
    ASSERT_EQ(main.TxStrip.TileCount(), 0);
    // Back, the way out of the grid, stays shown beside it.
    EXPECT_TRUE(main.BackButton.IsWindowVisible());
    const CRect back = InMain(main.BackButton);
    const CRect grid = InMain(main.TxFullStrip);
    CRect overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &back, &grid));
    // The flag is raised and the status text cleared by hand, so that the later checks prove Back
    // itself resets the one and writes the other.
    main.TxFullScreenActive = 1;
    main.StatusText.clear();

    main.SendMessage(WM_COMMAND, IDC_LUMORA_BACK, 0);
    EXPECT_EQ(main.ViewMode, 0);
    EXPECT_EQ(main.TxFullScreenActive, 0);
    EXPECT_EQ(main.TxFullStrip.TileCount(), 0);
    EXPECT_FALSE(main.TxFullStrip.IsWindowVisible());
    EXPECT_TRUE(main.TxStrip.IsWindowVisible());
    EXPECT_TRUE(main.WallHost.IsWindowVisible());
    EXPECT_EQ(StripNames(), row);
    for (size_t i = 0; i < main.TxStrip.Tiles.size(); ++i) {
        const CWndStatic& tile = *main.TxStrip.Tiles[i];
        SCOPED_TRACE(tile.TrueName);
        // A page of the strip holds six tiles, so indexes 6 and 7 are off it. An offline encoder's
        // tile on the page is visible, yet its preview is not started.
        EXPECT_EQ(tile.Visible, i < 6 ? 1 : 0);
        EXPECT_EQ(tile.PreviewStarted, i < 6 && tile.Online != 0 ? 1 : 0);
    }
    for (CPngButton* shown : {&main.PowerOnButton, &main.PowerOffButton, &main.AllButton, &main.TxFullScreenButton})
        EXPECT_TRUE(shown->IsWindowVisible());
    // The paging arrows beside the strip keep their unscaled widths.
    const CRect strip = InMain(main.TxStrip);
    const CRect left = InMain(main.VideoListLeftButton);
    const CRect right = InMain(main.VideoListRightButton);
    // The left arrow ends 5 pixels short of the strip, since it starts 96 before it and is 91
    // wide. It is disabled below because the row is back on its first page.
    EXPECT_EQ(left.left, strip.left - 96);
    EXPECT_EQ(left.Width(), 91);
    EXPECT_EQ(right.left, strip.right + 10);
    EXPECT_EQ(right.Width(), 300);
    EXPECT_EQ(left.bottom, strip.bottom);
    EXPECT_FALSE(main.VideoListLeftButton.IsWindowEnabled());
    EXPECT_EQ(main.StatusText, CLanguageTable::GetInstance()->Translate(L"NOTIFY_CONN_CENTER_DEV_SUCC"));
    // Video arrives only after a while, so this is pumped for, whereas the layout above must be
    // right as soon as Back returns.
    EXPECT_TRUE(PumpUntil([&] { return StripTile("Enc1")->Preview.IsReceiving(); }, 10000));
}

TEST_F(MainWindowButtons, BackOnTheRowKeepsItsTilesAndStopsPreviewsOffThePage)
{
    StartConsole();
    CLumoraDlg& main = *Lumora();
    // Window handles show whether tiles were kept: rebuilt tiles would be new windows, even with
    // the same names in the same order.
    std::vector<HWND> tiles;
    for (const auto& tile : main.TxStrip.Tiles)
        tiles.push_back(tile->GetSafeHwnd());
    // A tile off the page that still plays, as one a wall window showed.
    CWndStatic& seventh = *main.TxStrip.Tiles[6];
    // Index 6 is the first tile off the page. The flag is set by hand next to the started preview,
    // so that the tile counts as playing when Back looks for previews to stop.
    seventh.StartPreview(StreamUrl());
    seventh.PreviewStarted = 1;
    main.TvWallLeftButton.ShowWindow(SW_SHOW);
    // Mode 1 differs from the grid's mode 2: the strip still has its tiles, so Back has nothing to
    // rebuild and the reference to the seventh tile stays valid.
    main.ViewMode = 1;

    main.SendMessage(WM_COMMAND, IDC_LUMORA_BACK, 0);
    std::vector<HWND> after;
    for (const auto& tile : main.TxStrip.Tiles)
        after.push_back(tile->GetSafeHwnd());
    EXPECT_EQ(after, tiles) << "nothing is rebuilt";
    EXPECT_EQ(seventh.PreviewStarted, 0);
    // Both the flag and the renderer count are checked, as a cleared flag alone would not show
    // that the picture has stopped.
    EXPECT_EQ(seventh.Preview.GetRendererCount(), 0);
    EXPECT_EQ(main.TxStrip.Tiles[0]->PreviewStarted, 1);
    EXPECT_FALSE(main.TvWallLeftButton.IsWindowVisible());
    EXPECT_EQ(main.ViewMode, 0);
}

} // namespace
} // namespace tiles_test
