// The quick-preset popup of a side panel: its place on two screen sizes, when
// Recall is offered, the keys and the drag, and what an empty capture marks.
#include "tests/settings_presets/PresetJobsConsole.h"

#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"

namespace {

constexpr char kServerAddress[] = "127.0.0.194";

// StartOn is called by the tests and not by SetUp, because the desktop size has to be set before
// the console starts and one test needs two sizes.
class PresetPanel : public PresetJobsConsole {
protected:
    void StartOn(SIZE desktop)
    {
        HeadlessBackend::Current()->SetDesktopSize(desktop);
        StartPresetZone(kServerAddress);
    }
    CTVWallInfoDlg* Panel() const { return Lumora()->WallHost.Panels.front(); }
};

// GetWindowRect gives screen coordinates, so both corners are converted, each pair of neighbouring
// members taken as a POINT. With the client origin at (100, 50), a button at (110, 70)-(194, 134)
// becomes (10, 20)-(94, 84).
CRect RectInClient(HWND dialog, int id)
{
    CRect rect;
    ::GetWindowRect(GetDlgItem(dialog, id), &rect);
    ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&rect.left));
    ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&rect.right));
    return rect;
}

// Shows the popup of slot 1 over the panel; while it is open Enter and Esc are
// pressed and its client area dragged by (40, 30); then `last` ends it.
struct PopupVisit {
    // This rectangle and the dragged one are in screen coordinates; those of the three buttons are
    // relative to the popup's client area.
    CRect window;
    CRect client;
    CRect close;
    CRect save;
    CRect recall;
    bool recallEnabled = false;
    bool openAfterKeys = false;
    CRect dragged;
    INT_PTR result = 0;
};

// DoModal blocks, so the work is done by the modal script, whose second function is called
// repeatedly while the popup is open. Each call does one step and returns, which lets the popup
// handle the input before the next step looks at the effect.
PopupVisit Visit(CTVWallInfoDlg* panel, int slot, UINT last, const char* screenshot = nullptr)
{
    PopupVisit visit;
    HeadlessBackend& headless = *HeadlessBackend::Current();
    int step = 0;
    headless.SetModalScript(
        {[](HWND) {},
         [&](HWND window) {
             // Other modal windows do not use up a step.
             if (dynamic_cast<CPresetImplDlg*>(CWnd::FromHandlePermanent(window)) == nullptr)
                 return true;
             switch (step++) {
             case 0:
                 ::GetWindowRect(window, &visit.window);
                 ::GetClientRect(window, &visit.client);
                 visit.close = RectInClient(window, CPresetImplDlg::kCloseId);
                 visit.save = RectInClient(window, CPresetImplDlg::kSaveId);
                 visit.recall = RectInClient(window, CPresetImplDlg::kRecallId);
                 visit.recallEnabled = ::IsWindowEnabled(GetDlgItem(window, CPresetImplDlg::kRecallId));
                 if (screenshot != nullptr) {
                     ::InvalidateRect(window, nullptr, TRUE);
                     PumpUntilIdle();
                     EXPECT_TRUE(headless.SaveWindowPng(window, std::string(CORVANE_SCREENSHOT_DIR) + "/" + screenshot));
                 }
                 // The keys are only queued up here; whether the popup outlived them is read in
                 // the next step.
                 headless.KeyDown(VK_RETURN);
                 headless.KeyUp(VK_RETURN);
                 headless.KeyDown(VK_ESCAPE);
                 headless.KeyUp(VK_ESCAPE);
                 break;
             case 1:
                 visit.openAfterKeys = ::IsWindowVisible(window);
                 headless.MouseMove({visit.window.left + 60, visit.window.top + 40});
                 headless.MouseDown({visit.window.left + 60, visit.window.top + 40});
                 break;
             case 2:
                 // From (60, 40) to (100, 70) within the popup's first position, which is the move
                 // by (40, 30).
                 headless.MouseMove({visit.window.left + 100, visit.window.top + 70});
                 break;
             case 3:
                 headless.MouseUp({visit.window.left + 100, visit.window.top + 70});
                 break;
             case 4:
                 ::GetWindowRect(window, &visit.dragged);
                 ::PostMessage(window, WM_COMMAND, MAKEWPARAM(last, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(window, static_cast<int>(last))));
                 break;
             default:
                 break;
             }
             return true;
         }});
    CPresetImplDlg popup(panel);
    // The slot must be set before DoModal, as the state of the Recall button depends on what that
    // slot holds.
    popup.Slot = slot;
    visit.result = popup.DoModal();
    // The script holds references to the locals visit and step, so it is removed before they go
    // out of scope.
    headless.SetModalScript({});
    return visit;
}

TEST_F(PresetPanel, ThePopupIsCentredWithItsButtonsPlacedAndOnlyItsButtonsAndDragAct)
{
    const struct {
        SIZE desktop;
        const char* screenshot;
    } cases[] = {{{1920, 1080}, "preset-panel.png"}, {{1280, 1024}, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop.cx);
        if (Lumora() == nullptr)
            StartOn(c.desktop);
        const PopupVisit visit = Visit(Panel(), 1, CPresetImplDlg::kCloseId, c.screenshot);
        const int w = visit.client.Width();
        const int h = visit.client.Height();
        EXPECT_EQ(visit.window.left, (c.desktop.cx - visit.window.Width()) / 2);
        EXPECT_EQ(visit.window.top, (c.desktop.cy - visit.window.Height()) / 2);
        // At its place, in the size of its picture, both scaled with the popup.
        const double s = theApp.LayoutScale();
        // Each length is cut to a whole number by itself, so sums must be built from the same
        // parts as in the popup. At a scale of 0.67, scaled(20) + scaled(64) is 13 + 42 = 55,
        // while scaled(84) is 56.
        const auto scaled = [s](double length) { return static_cast<int>(length * s); };
        const int closeX = w - scaled(94);
        EXPECT_TRUE(visit.close == CRect(closeX, scaled(20), closeX + scaled(84), scaled(20) + scaled(64)));
        // 490 is two buttons of 220 with a gap of 50, hence the 270 from one left edge to the
        // other. At scale and zoom 1 in a client area 800 wide, Save starts at 155 and Recall at
        // 425 and ends at 645, leaving 155 on each side.
        const int saveX = static_cast<int>(static_cast<int>((w - 490 * s) / 2) * theApp.DpiZoom);
        const int recallX = saveX + scaled(270);
        const int top = h - scaled(180);
        EXPECT_TRUE(visit.save == CRect(saveX, top, saveX + scaled(220), top + scaled(80)));
        EXPECT_TRUE(visit.recall == CRect(recallX, top, recallX + scaled(220), top + scaled(80)));
        EXPECT_FALSE(visit.recallEnabled) << "nothing stored";
        EXPECT_TRUE(visit.openAfterKeys) << "Enter and Esc do nothing";
        EXPECT_EQ(visit.dragged.left - visit.window.left, 40);
        EXPECT_EQ(visit.dragged.top - visit.window.top, 30);
        EXPECT_EQ(visit.result, IDCANCEL);
        // The first console, its client, the peer and the application state are taken down here,
        // so that the second case finds no main window and starts anew on the other desktop size.
        // The last console is left to TearDown.
        if (c.desktop.cx == 1920) {
            UninitLumora();
            CLWNetClient::ReleaseInstance();
            peer->Stop();
            peer.reset();
            theApp.ExitInstance();
        }
    }
}

TEST_F(PresetPanel, SaveAndRecallReachTheMainWindowAndEndWithOkAndAnEmptyCaptureMarksNothing)
{
    StartOn({1920, 1080});
    // With no entries there is nothing to capture. The popup still ends with IDOK, since that only
    // says that the save was asked for.
    Lumora()->MonitorChooser.Entries.clear();
    const PopupVisit save = Visit(Panel(), 2, CPresetImplDlg::kSaveId);
    EXPECT_EQ(save.result, IDOK);
    // Jobs run in order: once a later recall's line arrives, the capture has ended.
    CSettingsDocument::GetInstance()->SetPreset(QuickPresetKey(3), L"matrix get Done;");
    Lumora()->SendMessage(UM_PRESET_RECALL, 3, 0);
    ASSERT_TRUE(PumpUntil([&] { return peer->Text().WaitForLine("matrix get Done", 0); }, 5000));
    PumpUntilIdle();
    EXPECT_TRUE(Stored(2).empty());
    EXPECT_EQ(Panel()->PresetButtons[1].Highlighted, 0);
    // Recall stays disabled after the empty capture; a value put into the same slot enables it in
    // the next visit.
    EXPECT_FALSE(Visit(Panel(), 2, CPresetImplDlg::kCloseId).recallEnabled);

    CSettingsDocument::GetInstance()->SetPreset(QuickPresetKey(2), L"matrix set Enc2 Rx2;");
    const size_t before = peer->Text().Lines().size();
    const PopupVisit recall = Visit(Panel(), 2, CPresetImplDlg::kRecallId);
    EXPECT_TRUE(recall.recallEnabled);
    EXPECT_EQ(recall.result, IDOK);
    ASSERT_TRUE(PumpUntil([&] { return peer->Text().WaitForLine("matrix set Enc2 Rx2", 0); }, 5000));
    // The list must match in full, so a recall sends the stored line once and adds none of its
    // own.
    EXPECT_EQ(LinesUntilMarker(before, "matrix get Marker"), std::vector<std::string>{"matrix set Enc2 Rx2"});
}

} // namespace
