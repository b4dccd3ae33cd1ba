// A message box closed over a pane: its buttons, pressed and left, make the main
// window repaint under them, and the pane there must show itself again once the
// box is gone, whichever kind of pane it is.
#include "SyncConsole.h"

#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <string>
#include <vector>

namespace sync_test {
namespace {

HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

class BoxOverPane : public SyncConsole {
protected:
    // The chooser's row of that display unit, chosen; its one pane, once the
    // routing that the server's "param info" asks for again has been asked.
    CTVWallDlg* Choose(const std::string& trueName)
    {
        const auto& items = List().Items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].TrueName == trueName) {
                const size_t gets = LinesStartingWith("matrix get").size();
                Lumora()->SendMessage(UM_MONITOR_ITEM_SELECTED, i, List().RebuildCount);
                EXPECT_TRUE(PumpUntil([&] { return LinesStartingWith("matrix get").size() >= gets + 2; }, 5000));
                PumpUntilIdle();
                return Lumora()->WallHost.Panes.size() == 1 ? Lumora()->WallHost.Panes.front() : nullptr;
            }
        }
        return nullptr;
    }

    // Shows an OK and Cancel box over the pane and answers it; returns where its
    // buttons stood, in the pane's window coordinates.
    std::vector<RECT> AnswerBoxOver(CTVWallDlg& pane)
    {
        std::vector<RECT> buttons;
        CRect paneRect;
        pane.GetWindowRect(&paneRect);
        const auto answer = [&](HWND window) {
            if (auto* box = dynamic_cast<CCustomMessageBox*>(CWnd::FromHandlePermanent(window)))
                buttons = AnswerOver(*box, paneRect);
        };
        Headless().SetModalScript({answer, [](HWND) { return true; }});
        const INT_PTR closedBy = ShowCustomMessageBox(L"Save the preset?", L"", 3, Lumora());
        Headless().SetModalScript({});
        EXPECT_EQ(closedBy, IDOK);
        PumpUntilIdle();
        return buttons;
    }

    // Drags the box so that its buttons lie over the middle of the pane, then, as a
    // user does, moves over Cancel and clicks OK.
    static std::vector<RECT> AnswerOver(CCustomMessageBox& box, const CRect& pane)
    {
        CRect ok;
        CRect cancel;
        CRect place;
        box.OkButton.GetWindowRect(&ok);
        box.CancelButton.GetWindowRect(&cancel);
        box.GetWindowRect(&place);
        const POINT target = pane.CenterPoint();
        const int dx = target.x - (ok.left + cancel.right) / 2;
        const int dy = target.y - ok.CenterPoint().y;
        box.SetWindowPos(nullptr, place.left + dx, place.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ok.OffsetRect(dx, dy);
        cancel.OffsetRect(dx, dy);
        Headless().MouseMove(cancel.CenterPoint());
        Headless().Click(ok.CenterPoint());
        std::vector<RECT> buttons;
        for (CRect button : {ok, cancel}) {
            button.OffsetRect(-pane.left, -pane.top);
            buttons.push_back(button);
        }
        return buttons;
    }
};

TEST_F(BoxOverPane, EveryKindOfPaneShowsItselfAgainWhereTheBoxsButtonsStood)
{
    StartConsole();
    RebuildChooser();
    struct Case {
        const char* display;
        const char* screenshot;
        bool (*isKind)(CTVWallDlg*);
    };
    const Case cases[] = {
        {"Stage", "box-closed-over-wall.png",
         [](CTVWallDlg* pane) { return dynamic_cast<CTVWallLMDlg*>(pane) != nullptr; }},
        {"MV1", "box-closed-over-multiview.png",
         [](CTVWallDlg* pane) { return dynamic_cast<CTVWallLMMSceneDlg*>(pane) != nullptr; }},
        {"Rx1", "box-closed-over-single-screen.png",
         [](CTVWallDlg* pane) { return dynamic_cast<CSingleScreenLMDlg*>(pane) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        CTVWallDlg* pane = Choose(c.display);
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(c.isKind(pane));
        CRect whole;
        pane->GetWindowRect(&whole);
        whole.OffsetRect(-whole.left, -whole.top);

        const std::vector<RECT> buttons = AnswerBoxOver(*pane);
        ASSERT_EQ(buttons.size(), 2u) << "the box was shown";
        for (const RECT& button : buttons) {
            RECT under{};
            IntersectRect(&under, &button, &whole);
            EXPECT_TRUE(EqualRect(&under, &button)) << "the whole button lay over the pane";
        }
        // The server's replies may still change the pane, so what shows there is
        // compared with the pane drawn afresh, with nothing handled in between.
        std::vector<long> shown;
        for (const RECT& button : buttons)
            for (long pixel : PixelsOf(pane->GetSafeHwnd(), button))
                shown.push_back(pixel);
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        size_t changed = 0;
        size_t at = 0;
        for (const RECT& button : buttons)
            for (long pixel : PixelsOf(pane->GetSafeHwnd(), button))
                changed += pixel != shown[at++] ? 1 : 0;
        EXPECT_EQ(changed, 0u) << "pixels under the buttons that a fresh drawing of the pane changes";
        SaveScreenshot(pane->GetSafeHwnd(), c.screenshot);
    }
}

} // namespace
} // namespace sync_test
