// The main window's row strip built from the zone reply, its previews following
// the visible page, and the handlers that rebuild or trim it.
#include "tests/walls_tiles/ConsoleTiles.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"

#include <algorithm>

namespace tiles_test {
namespace {

using MainWindowStrip = ConsoleTiles;

// The cases start the console against the fixture's servers and compare the main window's strip
// with the zone reply, the exclusions and the groups. Tiles are built from replies and settings,
// so a case changes the server's rules before StartConsole, or changes the settings and then sends
// the window UM_SETTINGS_CHANGED. Results that pass through the message queue or a video stream
// are awaited with PumpUntil, while SendMessage has done its work when it returns and can be
// checked at once. A page holds six tiles, and FirstVisible and EndVisible bound it as a half-open
// range.
TEST_F(MainWindowStrip, TheZoneReplyBuildsTheRowOfTheZonesEncodersOnly)
{
    StartConsole();
    // The comparison includes the order of the names, so tiles built in another order fail here
    // too.
    const std::vector<std::string> expected{"Enc1", "Enc2", "Enc3", "Enc4", "Enc5", "Enc6", "Enc7", "EncExcluded"};
    EXPECT_EQ(StripNames(), expected) << "no KDR4400 member, no encoder outside the zone";
    EXPECT_EQ(Lumora()->TxTiles.size(), expected.size());
    EXPECT_TRUE(Lumora()->VideoListLeftButton.IsWindowVisible()) << "six or more zone encoders";
    EXPECT_TRUE(Lumora()->VideoListRightButton.IsWindowVisible());
    EXPECT_TRUE(Lumora()->VideoListRightButton.IsWindowEnabled()) << "the row runs past the strip";
    EXPECT_TRUE(Lumora()->TxFullScreenButton.IsWindowVisible());
    EXPECT_EQ(StripTile("Enc1")->DisplayName, "Stage");
    EXPECT_EQ(StripTile("Enc3")->PreviewStarted, 0) << "offline";
    // The stream connects in the background, so reception is awaited here, whereas the counters
    // above can be read as soon as the console is up.
    EXPECT_TRUE(PumpUntil([&] { return StripTile("Enc1")->Preview.IsReceiving(); }, 10000));
}

TEST_F(MainWindowStrip, SettingsChangesRebuildWithTheExclusionsAndGroups)
{
    StartConsole();
    // The exclusions must be set before the message below, because the rebuild reads them while it
    // handles it. Eight tiles less these two leave six.
    theApp.ExcludedTX = {L"EncExcluded", L"Enc7"};
    Lumora()->ClearViews();
    Lumora()->SendMessage(UM_SETTINGS_CHANGED, 0, 1);
    const std::vector<std::string> expected{"Enc1", "Enc2", "Enc3", "Enc4", "Enc5", "Enc6"};
    EXPECT_EQ(StripNames(), expected);
}

TEST_F(MainWindowStrip, PagingRightStartsTheNextSixAndStopsThePageLeft)
{
    StartConsole();
    CLumoraDlg& main = *Lumora();
    // Thirteen tiles: the zone's eight and five more of the same encoders.
    for (int i = 0; i < 5; ++i) {
        TxTileEntry entry;
        entry.TrueName = "Enc" + std::to_string(i + 1);
        entry.Address = kEncoderAddress;
        // Online comes from the entry, so the second Enc3 tile, at index 10, counts as online
        // although the zone's own Enc3 at index 2 does not.
        entry.Online = 1;
        main.TxStrip.AddRowTile(StreamUrl(), entry);
    }
    ASSERT_EQ(main.TxStrip.TileCount(), 13);
    main.TxStrip.PageRight(1);
    // The page turn reaches the main window through a message, so the new range shows only after
    // pumping.
    ASSERT_TRUE(PumpUntil([&] { return main.TxStrip.FirstVisible == 6; }, 5000));
    EXPECT_EQ(main.TxStrip.EndVisible, 12);
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        const CWndStatic& tile = *main.TxStrip.Tiles[static_cast<size_t>(i)];
        EXPECT_EQ(tile.Visible, i >= 6 && i < 12 ? 1 : 0);
        // Both conditions matter: a tile off the page must be stopped, and one on the page plays
        // only if it is online. Indices 6 to 11 are the page, and 12 is already outside.
        EXPECT_EQ(tile.PreviewStarted, i >= 6 && i < 12 && tile.Online ? 1 : 0);
    }
    EXPECT_TRUE(main.VideoListLeftButton.IsWindowEnabled());

    main.TxStrip.PageLeft(1);
    ASSERT_TRUE(PumpUntil([&] { return main.TxStrip.FirstVisible == 0; }, 5000));
    EXPECT_EQ(main.TxStrip.EndVisible, 6);
    EXPECT_EQ(main.TxStrip.Tiles[0]->PreviewStarted, 1);
    EXPECT_EQ(main.TxStrip.Tiles[2]->PreviewStarted, 0) << "Enc3 is offline";
    EXPECT_EQ(main.TxStrip.Tiles[7]->PreviewStarted, 0);
}

TEST_F(MainWindowStrip, FiveZoneEncodersHideThePagingButtonsAndGroupsFillTheStripAfterASettingsChange)
{
    // The zone lists five encoders only.
    zone.rules.erase(std::remove_if(zone.rules.begin(), zone.rules.end(),
                                    [](const PeerRule& rule) { return rule.command == "zone get "; }),
                     zone.rules.end());
    PeerRule fiveEncoders;
    // The trailing space belongs to the prefix: the rule answers a zone request whatever zone name
    // follows it.
    fiveEncoders.command = "zone get ";
    fiveEncoders.prefix = true;
    fiveEncoders.replies.push_back(
        {"zone json string:\r\n[{\"name\": \"Lobby\", \"rx\": [], \"mrx\": [], \"videowall\": [], \"tx\": "
         "[{\"trueName\": \"Enc1\"}, {\"trueName\": \"Enc2\"}, {\"trueName\": \"Enc3\"}, {\"trueName\": \"Enc4\"}, "
         "{\"trueName\": \"Enc5\"}]}]"});
    // The replacement has to be in place before StartConsole, since the strip is built from the
    // reply given during the start.
    zone.rules.insert(zone.rules.begin(), fiveEncoders);
    StartConsole();
    EXPECT_EQ(StripNames(), (std::vector<std::string>{"Enc1", "Enc2", "Enc3", "Enc4", "Enc5"}));
    EXPECT_FALSE(Lumora()->VideoListLeftButton.IsWindowVisible());
    EXPECT_FALSE(Lumora()->VideoListRightButton.IsWindowVisible());

    // Groups: the ungrouped encoders first, then, with "ungrouped" excluded, the first group not excluded.
    CfgAddTXGroup(L"Cameras");
    CfgAddTXGroup(L"Stage");
    for (const wchar_t* name : {L"Enc1", L"Enc2"})
        CfgSetTXItem(name, L"", L"Stage");
    // With Enc1 and Enc2 in Stage, this puts all the remaining encoders in Cameras and leaves the
    // ungrouped list empty.
    for (const wchar_t* name : {L"Enc3", L"Enc4", L"Enc5", L"Enc6", L"Enc7", L"X-KDR4400H-1", L"KDR4400J-2",
                                L"EncFar", L"EncExcluded"})
        CfgSetTXItem(name, L"", L"Cameras");
    Lumora()->ClearViews();
    Lumora()->SendMessage(UM_SETTINGS_CHANGED, 0, 1);
    EXPECT_TRUE(StripNames().empty()) << "every encoder in a named group: no ungrouped tile";
    CfgSetTXItem(L"EncFar", L"", L"ungrouped");
    Lumora()->ClearViews();
    Lumora()->SendMessage(UM_SETTINGS_CHANGED, 0, 1);
    EXPECT_EQ(StripNames(), std::vector<std::string>{"EncFar"}) << "no zone test for groups";
    // Cameras was added before Stage, so both the ungrouped list and Cameras must be excluded
    // before the choice falls on Stage with its two encoders.
    theApp.ExcludedUngroupedTX = {L"ungrouped", L"Cameras"};
    Lumora()->ClearViews();
    Lumora()->SendMessage(UM_SETTINGS_CHANGED, 0, 1);
    EXPECT_EQ(StripNames(), (std::vector<std::string>{"Enc1", "Enc2"}));
    EXPECT_EQ(Lumora()->CurrentGroup, L"Stage");
    // theApp outlives the case, so the exclusion is taken back here and does not reach later ones.
    theApp.ExcludedUngroupedTX.clear();
}

} // namespace
} // namespace tiles_test
