// The wall-pane host: paging of a row wider than the host, and emptying it while a
// handler of a side panel runs a modal loop.
#include "SyncConsole.h"

#include "lumora/foundation/UserMessages.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/CustomizeLayoutDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

namespace sync_test {
namespace {

// Tests of WallHost, which holds the console's row of panes and their side panels. The console
// rebuilds that row on a chooser selection or on UM_REBUILD_WALLS, and PageForward and PageBack
// move through it. The paging test follows the current page, the two buttons in the main window
// and the "matrix get" lines at the server. The other two tests choose another display unit while
// a panel is still in use by a modal loop, and keep the old window handles to see when those
// windows are hidden and when they are destroyed.
class Host : public SyncConsole {
protected:
    // The group "Walls" of the sample zone: three walls, a page each.
    void ShowWallsGroup()
    {
        const size_t gets = LinesStartingWith("matrix get").size();
        // The group has to be named before the message, since the rebuild takes its walls from it.
        Lumora()->WallHost.ReceiverGroupName = L"Walls";
        Lumora()->SendMessage(UM_REBUILD_WALLS, 0, 1);
        // The "param info" reply asks the routing once more; the paging starts after it.
        ASSERT_TRUE(PumpUntil([&] { return LinesStartingWith("matrix get").size() > gets; }, 5000));
        PumpUntilIdle();
    }
    // Looks at the button's own style bit, so a hidden parent makes no difference.
    bool Shown(CWnd& button) const { return (button.GetStyle() & WS_VISIBLE) != 0; }
    static void AddKeptWindow(CTVWallDlg& pane)
    {
        // Handed over to the pane, which closes it along with its other windows in
        // CloseAllWindows. The name "Kept" tells it from windows that a routing reply may open.
        auto* window = new CVideoDlg(std::string(), std::string(), "Kept", 0);
        window->Create(&pane);
        pane.AddWindow(window);
    }
    static int KeptWindows(const CTVWallDlg& pane)
    {
        return static_cast<int>(std::count_if(pane.Windows.begin(), pane.Windows.end(),
                                              [](const CVideoDlg* window) { return window->WindowName == "Kept"; }));
    }
};

TEST_F(Host, PagingGivesTheButtonsAndThePageAndEachRealChangeAsksTheRoutingOnce)
{
    StartConsole();
    CDisplayWndListLWDlg& host = Lumora()->WallHost;
    CLumoraDlg& main = *Lumora();
    // `n` is the number of pages to move. The fields after it are what must hold afterwards, with
    // `matrixGets` as 1 for a real change of page and 0 for none.
    struct Step {
        const char* name;
        int viewMode;
        bool forward;
        int n;
        int page;
        bool left;
        bool right;
        int matrixGets;
    };
    // Empty row first: both operations hide their button and change nothing.
    host.PageForward(1);
    host.PageBack(1);
    EXPECT_FALSE(Shown(main.TvWallRightButton));
    EXPECT_FALSE(Shown(main.TvWallLeftButton));
    EXPECT_EQ(host.CurrentPage, 0);

    ShowWallsGroup();
    // Three walls with a page each give the pages 0 to 2.
    ASSERT_EQ(host.Panes.size(), 3u);
    // Each step starts where the one before it ended, so their order matters: the page goes from 0
    // to 1, 2, 2, 2, 1, 0 and 0.
    const Step steps[] = {
        {"forward in the group view", 1, true, 1, 1, true, true, 1},
        {"forward onto the last page", 1, true, 1, 2, true, false, 1},
        {"forward with nothing to the right", 1, true, 1, 2, true, false, 0},
        {"forward by 0 only re-places", 1, true, 0, 2, true, false, 0},
        {"back one", 0, false, 1, 1, true, true, 1},
        {"back to the first page", 0, false, 1, 0, false, true, 1},
        {"back with nothing to the left", 0, false, 1, 0, false, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        main.ViewMode = step.viewMode;
        // One marker per pane before each step: afterwards 0 left means that the pane's windows
        // were closed, 1 that the pane was left alone.
        for (CTVWallDlg* pane : host.Panes)
            AddKeptWindow(*pane);
        const size_t before = LinesStartingWith("matrix get").size();
        if (step.forward)
            host.PageForward(step.n);
        else
            host.PageBack(step.n);
        // Waits only where a request is due. For the other steps the idle pump below gives an
        // unwanted request its chance to appear.
        if (step.matrixGets != 0) {
            ASSERT_TRUE(PumpUntil([&] { return LinesStartingWith("matrix get").size() > before; }, 5000));
        }
        PumpUntilIdle();
        EXPECT_EQ(host.CurrentPage, step.page);
        EXPECT_EQ(Shown(main.TvWallLeftButton), step.left);
        EXPECT_EQ(Shown(main.TvWallRightButton), step.right);
        const auto gets = LinesStartingWith("matrix get");
        EXPECT_EQ(gets.size() - before, static_cast<size_t>(step.matrixGets));
        if (step.matrixGets != 0) {
            // Without a name after it, the line asks for the whole routing and not for that of one
            // receiver.
            EXPECT_EQ(gets.back(), "matrix get");
        }
        // A real change closes every pane's windows (the routing that follows may mirror others).
        for (const CTVWallDlg* pane : host.Panes)
            EXPECT_EQ(KeptWindows(*pane), step.matrixGets != 0 ? 0 : 1);
        // Clears the markers that steps without a change leave behind, so the next step again
        // starts with one per pane.
        for (CTVWallDlg* pane : host.Panes)
            pane->CloseAllWindows();
        PumpUntilIdle();
    }
    // The steps ended on page 0, so the picture shows the middle page.
    host.PageForward(1);
    SaveScreenshot(host.GetSafeHwnd(), "wall-host.png");

    // In the full-screen encoder view paging hides buttons but never shows the other.
    ShowWallsGroup();
    main.ViewMode = 2;
    // Hidden by hand, since the move from page 0 to 1 made this button appear in the first step
    // above.
    main.TvWallLeftButton.ShowWindow(SW_HIDE);
    host.PageForward(1);
    EXPECT_EQ(host.CurrentPage, 1);
    EXPECT_FALSE(Shown(main.TvWallLeftButton));
}

TEST_F(Host, ASelectionDuringAPanelsModalLoopRebuildsAtOnceAndFreesThePanelAfterTheLoop)
{
    StartConsole();
    RebuildChooser();
    SelectFirstRow();
    CDisplayWndListLWDlg& host = Lumora()->WallHost;
    ASSERT_EQ(host.Panels.size(), 1u);
    CTVWallInfoDlg* panel = host.Panels.front();
    // Handles are kept because IsWindow can still be asked about them when the objects are gone;
    // the old pointer is only compared after the rebuild.
    const HWND panelWindow = panel->GetSafeHwnd();
    const HWND paneWindow = host.Panes.front()->GetSafeHwnd();
    {
        // Stands for a handler of the panel that runs a modal loop. The panel must not be freed
        // while the guard lives, and the block sets where that ends.
        CTVWallInfoDlg::ModalGuard guard(panel);
        // What the loop serves: the user picks another display unit.
        Lumora()->PostMessage(UM_MONITOR_ITEM_SELECTED, 1, List().RebuildCount);
        PumpUntilIdle();
        ASSERT_EQ(host.Panels.size(), 1u);
        // The front panel is a new object, so the rebuild did not wait for the guard.
        EXPECT_NE(host.Panels.front(), panel) << "the row is rebuilt at once";
        EXPECT_TRUE(IsWindow(panelWindow)) << "the panel lives while its loop runs";
        EXPECT_FALSE(IsWindowVisible(panelWindow));
        EXPECT_FALSE(IsWindowVisible(paneWindow));
        // This is how code that holds the guard learns that its panel has been replaced in the
        // meantime.
        EXPECT_TRUE(guard.Retired());
    }
    // The guard is gone now, and pumping lets a destruction that was put off take place.
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(panelWindow));
    EXPECT_FALSE(IsWindow(paneWindow));
}

TEST_F(Host, ASelectionWhileACustomLayoutDialogRunsRebuildsAtOnceAndFreesThePanelAfterItsHandler)
{
    StartConsole();
    RebuildChooser();
    SelectFirstRow();
    const auto& items = List().Items;
    const auto multiview =
        std::find_if(items.begin(), items.end(), [](const MonitorItem& item) { return item.TrueName == "MV1"; });
    ASSERT_NE(multiview, items.end());
    // The row's index is its distance from the start of the list, sent with the current
    // RebuildCount so that it is not dropped as stale.
    Lumora()->SendMessage(UM_MONITOR_ITEM_SELECTED, static_cast<WPARAM>(multiview - items.begin()), List().RebuildCount);
    PumpUntilIdle();
    CDisplayWndListLWDlg& host = Lumora()->WallHost;
    ASSERT_EQ(host.Panels.size(), 1u);
    CTVWallInfoDlg* panel = host.Panels.front();
    const HWND panelWindow = panel->GetSafeHwnd();
    const HWND paneWindow = host.Panes.front()->GetSafeHwnd();
    // Part of the panel, so this reference is good only until the panel is freed.
    CTVInfoStatic& list = panel->LayoutList;
    // The row of type 1 is the one whose click opens the custom layout dialog.
    const auto create = std::find_if(list.Items.begin(), list.Items.end(), [](const LayoutListItem& row) { return row.Type == 1; });
    ASSERT_NE(create, list.Items.end());
    const CPoint press = create->RowRect.CenterPoint();

    // In the dialog's loop the user picks row 0 of the chooser; once that is handled
    // the dialog is cancelled.
    bool rebuiltDuringLoop = false;
    // Noted inside the loop, because after it the panel is due to be freed and this state can no
    // longer be seen.
    bool panelAliveDuringLoop = false;
    HWND dialog = nullptr;
    HeadlessBackend::Current()->SetModalScript(
        {[&](HWND window) {
             // The script is called for other modal windows as well; only this dialog starts the
             // selection.
             if (dynamic_cast<CCustomizeLayoutDlg*>(CWnd::FromHandlePermanent(window)) == nullptr)
                 return;
             dialog = window;
             // Posted, so it is the dialog's loop that handles it, with the panel's click handler
             // still on the call stack.
             Lumora()->PostMessage(UM_MONITOR_ITEM_SELECTED, 0, List().RebuildCount);
         },
         [&](HWND window) {
             // Idle turns repeat, so nothing happens until the front panel is a new one, and the
             // flag keeps the dialog from being cancelled twice. The test for an empty row comes
             // before front().
             if (window == dialog && !rebuiltDuringLoop && !host.Panels.empty() && host.Panels.front() != panel) {
                 rebuiltDuringLoop = true;
                 panelAliveDuringLoop = IsWindow(panelWindow) && !IsWindowVisible(panelWindow);
                 ::PostMessage(window, WM_COMMAND, MAKEWPARAM(1038, BN_CLICKED), 0);
             }
             return true;
         }});
    HeadlessBackend::Current()->AdvanceTime(1000);
    // The click is sent, not posted, so the dialog opens, runs and ends before these two calls
    // have returned.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
    // Taken off as soon as the dialog is over, since its functions refer to locals of this test.
    HeadlessBackend::Current()->SetModalScript({});
    EXPECT_TRUE(rebuiltDuringLoop) << "the row is rebuilt at once";
    EXPECT_TRUE(panelAliveDuringLoop) << "the old panel lives, hidden, while its dialog runs";
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(panelWindow));
    EXPECT_FALSE(IsWindow(paneWindow));
    // What remains is the row chosen during the loop; cancelling the dialog for MV1 did not bring
    // the old one back.
    ASSERT_EQ(host.Panels.size(), 1u);
    EXPECT_EQ(host.Panels.front()->Title, L"Rx1");
}

} // namespace
} // namespace sync_test
