// Window sync: a routing reply of another console brings the shown walls in step
// through the tiles; an own reply, sync off or a pending capture leave them alone;
// a "null" source closes the receiver's windows.
#include "SyncConsole.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WndStatic.h"

#include <algorithm>

namespace sync_test {
namespace {

class Sync : public SyncConsole {
protected:
    // The Hall wall with its layout "Hall-Day" applied, as its side panel applies it.
    CTVWallLMDlg* ShowHall()
    {
        StartConsole();
        RebuildChooser();
        const auto& items = List().Items;
        const auto hall = std::find_if(items.begin(), items.end(), [](const MonitorItem& item) { return item.TrueName == "Hall"; });
        EXPECT_NE(hall, items.end());
        Lumora()->SendMessage(UM_MONITOR_ITEM_SELECTED, static_cast<WPARAM>(hall - items.begin()), List().RebuildCount);
        PumpUntilIdle();
        auto* pane = Lumora()->WallHost.Panes.size() == 1 ? dynamic_cast<CTVWallLMDlg*>(Lumora()->WallHost.Panes.front())
                                                          : nullptr;
        if (pane != nullptr) {
            pane->WallKind = e_DevKind_Scene;
            pane->WallName = "Hall-Day";
            pane->Invalidate();
            PumpUntilIdle();
        }
        return pane;
    }
    static std::vector<std::string> Cells(const CTVWallLMDlg& pane)
    {
        std::vector<std::string> cells;
        for (const CVideoDlg* window : pane.Windows)
            cells.push_back(window->CellName);
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    // A routing reply that answers no command of this console.
    void ForeignRouting()
    {
        peer->Text().SendReply("matrix information:\r\nEnc1 Rx1\r\nEnc2 Rx2\r\nEnc3 Rx3\r\nEnc1 Rx4");
    }
};

// The scene pane keeps one mirrored window at a time (each mirror replaces the
// last), so the pairs show as the last routed cell of an online encoder.
TEST_F(Sync, AForeignRoutingReplyMirrorsTheShownSceneThroughTheOnlineTiles)
{
    CTVWallLMDlg* pane = ShowHall();
    ASSERT_NE(pane, nullptr);
    pane->CloseAllWindows();
    PumpUntilIdle();
    peer->Text().SendReply("matrix information:\r\nEnc2 Rx1\r\nEnc1 Rx2\r\nEnc4 Rx3\r\nEnc3 Rx4");
    ASSERT_TRUE(PumpUntil([&] { return Cells(*pane) == std::vector<std::string>{"Rx3"}; }, 5000))
        << "Enc3 of Rx4 is offline and passed over";

    struct Case {
        const char* name;
        int kind;
        const char* encoder;
        const char* target;
        int result;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"an offline encoder", 0, "Enc3", "Rx1", 0, {"Rx3"}},
        {"an unknown encoder", 0, "Nobody", "Rx1", 0, {"Rx3"}},
        {"an online encoder", 0, "Enc2", "Rx2", 1, {"Rx2"}},
        {"null on another receiver", 0, "null", "Rx1", 1, {"Rx2"}},
        {"null on the receiver of a window", 1, "null", "Rx2", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lumora()->ApplyWindowEvent(c.kind, c.encoder, c.target, "", 0), c.result);
        PumpUntilIdle();
        EXPECT_EQ(Cells(*pane), c.cells);
    }
}

TEST_F(Sync, AnOwnReplyOrAPendingCaptureLeavesTheWallsAlone)
{
    CTVWallLMDlg* pane = ShowHall();
    ASSERT_NE(pane, nullptr);
    pane->CloseAllWindows();
    PumpUntilIdle();
    Lumora()->SendMessage(UM_MATRIX_INFO, 0, 0);
    PumpUntilIdle();
    EXPECT_TRUE(pane->Windows.empty()) << "own reply";

    Lumora()->PresetRequestPending = 1;
    Lumora()->SendMessage(UM_MATRIX_INFO, 1, 0);
    PumpUntilIdle();
    EXPECT_TRUE(pane->Windows.empty()) << "pending capture";
    EXPECT_EQ(Lumora()->PresetRequestPending, 0);

    Lumora()->SendMessage(UM_MATRIX_INFO, 1, 0);
    PumpUntilIdle();
    EXPECT_FALSE(pane->Windows.empty());
}

TEST_F(Sync, AFollowedRoutingReplyStopsOffPagePreviewsAndLeavesNoPreviewPaused)
{
    CTVWallLMDlg* pane = ShowHall();
    ASSERT_NE(pane, nullptr);
    const auto& tiles = Lumora()->TxStrip.Tiles;
    // The offline Enc3 plays off its page (the mirror starts the preview of a tile it
    // uses, so a used one would play again), Enc1 on it.
    auto tileOf = [&](const char* name) -> CWndStatic* {
        for (const auto& tile : tiles)
            if (tile->TrueName == name)
                return tile.get();
        return nullptr;
    };
    CWndStatic* offPage = tileOf("Enc3");
    CWndStatic* onPage = tileOf("Enc1");
    ASSERT_TRUE(offPage != nullptr && onPage != nullptr);
    for (int sync : {0, 1}) {
        SCOPED_TRACE(sync);
        CSettingsDocument::GetInstance()->UpdateValues([&](SettingsValues& values) { values.sync = sync; });
        offPage->Visible = 0;
        offPage->PreviewStarted = 1;
        onPage->Visible = 1;
        onPage->PreviewStarted = 1;
        Lumora()->SendMessage(UM_MATRIX_INFO, 1, 0);
        PumpUntilIdle();
        EXPECT_EQ(offPage->PreviewStarted, sync == 1 ? 0 : 1);
        EXPECT_EQ(onPage->PreviewStarted, 1);
        for (const auto& tile : tiles)
            EXPECT_FALSE(tile->Preview.IsPaused()) << tile->TrueName;
    }
}

TEST_F(Sync, ANullSourceClosesTheReceiversWindowsOrTheNamedWindow)
{
    CTVWallLMDlg* pane = ShowHall();
    ASSERT_NE(pane, nullptr);
    struct Case {
        const char* name;
        int kind;
        const char* target;
        const char* window;
        std::vector<std::string> left;
    };
    // Windows as "name/cell": a mirrored one and a user-dropped one on Rx1 carry
    // the cell's receiver alike.
    const std::vector<std::string> all = {"/Rx1", "/Rx2", "W1/Rx1", "W2/", "W2/Rx2"};
    const Case cases[] = {
        {"a receiver, kind 0", 0, "Rx1", "W2", {"/Rx2", "W2/", "W2/Rx2"}},
        {"a receiver, kind 1", 1, "Rx2", "", {"/Rx1", "W1/Rx1", "W2/"}},
        {"no receiver", 0, "", "W1", all},
        {"a window, kind 3", 3, "Rx1", "W2", {"/Rx1", "/Rx2", "W1/Rx1", "W2/Rx2"}},
        {"a window, kind 4", 4, "", "W1", {"/Rx1", "/Rx2", "W2/", "W2/Rx2"}},
        {"a window, kind 5", 5, "", "W9", all},
        {"a window, kind 7", 7, "", "W2", {"/Rx1", "/Rx2", "W1/Rx1", "W2/Rx2"}},
        {"another kind", 2, "Rx1", "W1", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane->CloseAllWindows();
        PumpUntilIdle();
        for (const std::string& label : all) {
            const size_t slash = label.find('/');
            auto* window = new CVideoDlg(label.substr(slash + 1), std::string(), label.substr(0, slash), 0);
            window->Create(pane);
            pane->AddWindow(window);
        }
        EXPECT_EQ(Lumora()->ApplyWindowEvent(c.kind, "null", c.target, c.window, 0), 1);
        PumpUntilIdle();
        std::vector<std::string> left;
        for (const CVideoDlg* window : pane->Windows)
            left.push_back(window->WindowName + "/" + window->CellName);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
    }
}

} // namespace
} // namespace sync_test
