// Hosts and modal dialogs: creation without WM_INITDIALOG, DoModal with exactly
// one, a button clicked with injected mouse input ends it with its id, Enter and
// Esc reach the host's message map before the kit, and a dialog belongs to the
// active window when no owner is given.
#include "platform_soui/KitTest.h"

#include "platform/soui/SHostDialog.h"
#include "platform/soui/StockEvents.h"

namespace {

using namespace SOUI;

// Ends itself from the event map with the id of the control that sent the command, so the return
// value of DoModal tells a test which button was hit. Its message map keeps a record and claims
// nothing but Return and, when asked to, Esc.
class ButtonDialog : public SHostDialog {
public:
    ButtonDialog() : SHostDialog(L"LAYOUT:BUTTONS") {}
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        // Recorded before the key check, so a key that is taken still counts as seen.
        messages.push_back(message);
        // Return is taken in every case, Esc while takeEscape is set. An Esc that is not taken
        // falls through to FALSE and is left to the kit.
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || (wParam == VK_ESCAPE && takeEscape))) {
            keys.push_back(static_cast<UINT>(wParam));
            return TRUE;
        }
        return FALSE;
    }
    BOOL _HandleEvent(EventArgs* evt) override
    {
        // The range covers both buttons of the layout, btn_ok with id 1 (IDOK) and btn_other with
        // id 7. Commands with other ids go on unhandled.
        if (evt->GetID() == EventCmd::EventID && evt->idFrom >= 1 && evt->idFrom <= 7) {
            EndDialog(evt->idFrom);
            return TRUE;
        }
        return FALSE;
    }
    int Count(UINT message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }

    std::vector<UINT> messages;
    std::vector<UINT> keys;
    bool takeEscape = true;
};

class DialogTest : public KitTest {
protected:
    void SetUp() override
    {
        // The base SetUp makes the folder that Resource writes into, so it comes first. Load comes
        // last because it indexes what has been registered up to then.
        KitTest::SetUp();
        Resource("LAYOUT", "BUTTONS",
                 "<SOUI width='300' height='200' title='Buttons'><root>"
                 "<edit name='field' pos='10,10,-10,40'/>"
                 "<imgbtn name='btn_ok' id='1' pos='10,150,90,180' text='OK'/>"
                 "<imgbtn name='btn_other' id='7' pos='100,150,180,180' text='Other'/>"
                 "</root></SOUI>");
        Load();
    }
    // Runs the script's steps one per idle of the modal loop, then gives up.
    void Script(std::vector<std::function<void(ButtonDialog&)>> steps, ButtonDialog& dialog)
    {
        // The steps and the counter are shared, because a std::function may be copied and each
        // copy must work on the same remaining list. The dialog is held by reference and has to
        // outlive its modal loop.
        auto remaining = std::make_shared<std::vector<std::function<void(ButtonDialog&)>>>(std::move(steps));
        auto idles = std::make_shared<int>(0);
        Headless().SetModalScript({nullptr, [remaining, idles, &dialog](HWND) {
                                       if (!remaining->empty()) {
                                           // The step is copied out and erased before it runs, so
                                           // a step that led to another idle would find the next
                                           // step there and not itself.
                                           auto step = remaining->front();
                                           remaining->erase(remaining->begin());
                                           step(dialog);
                                       }
                                       // The first 99 idles return true and the hundredth returns
                                       // false, which keeps a dialog that ignores its steps from
                                       // hanging the test.
                                       return ++*idles < 100;
                                   }});
    }
    static void Press(UINT key)
    {
        Headless().KeyDown(key);
        Headless().KeyUp(key);
    }
    static void ClickButton(ButtonDialog& dialog, const wchar_t* name)
    {
        // The point is worked out at the moment of the click, from where the control is by then.
        // Nothing is pumped here, unlike in KitTest::Click: a step runs inside the modal loop,
        // which goes on to process the input itself, and a caller outside such a loop pumps
        // afterwards.
        const POINT point = Center(dialog.FindChildByName(name));
        Headless().MouseMove(point);
        Headless().Click(point);
    }
};

TEST_F(DialogTest, CreateSendsNoInitDialogAndDoModalExactlyOne)
{
    ButtonDialog created;
    ASSERT_NE(created.Create(nullptr), nullptr);
    // Pumping first lets a message that was merely posted arrive, so the count of zero covers late
    // ones too.
    PumpUntilIdle();
    EXPECT_EQ(created.Count(WM_INITDIALOG), 0);
    created.DestroyWindow();

    // A second dialog is used because messages keeps growing for the life of the object.
    ButtonDialog dialog;
    Script({[](ButtonDialog& d) { ClickButton(d, L"btn_ok"); }}, dialog);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Count(WM_INITDIALOG), 1);
}

TEST_F(DialogTest, AModalDialogReturnsTheIdOfTheButtonClicked)
{
    ButtonDialog dialog;
    SIZE layout{};
    RECT placed{};
    Script({[&](ButtonDialog& d) {
                // Size and position are read inside the loop, since the window no longer exists
                // once DoModal has returned.
                layout = d.GetLayoutSize();
                GetWindowRect(d.m_hWnd, &placed);
                Screenshot(d, "soui-dialog.png");
                ClickButton(d, L"btn_other");
            }},
           dialog);
    EXPECT_EQ(dialog.DoModal(), 7);
    EXPECT_EQ(placed.right - placed.left, 300) << "the dialog keeps its layout size";
    const SIZE desktop = Headless().DesktopSize();
    // The width of 300 comes from the layout. On a desktop 1000 wide the left edge would be (1000
    // - 300) / 2 = 350.
    EXPECT_EQ(placed.left, (desktop.cx - 300) / 2) << "and is centred";
    EXPECT_FALSE(dialog.IsWindow());
}

TEST_F(DialogTest, EnterAndEscReachTheMessageMapBeforeTheKit)
{
    ButtonDialog dialog;
    // One step per idle lets Esc be dealt with before Return is pressed. Had Esc ended the dialog,
    // the result would be IDCANCEL and Return would be missing from keys.
    Script({[](ButtonDialog&) { Press(VK_ESCAPE); }, [](ButtonDialog&) { Press(VK_RETURN); },
            [](ButtonDialog& d) { ClickButton(d, L"btn_ok"); }},
           dialog);
    EXPECT_EQ(dialog.DoModal(), IDOK) << "the taken Esc did not end the dialog";
    EXPECT_EQ(dialog.keys, (std::vector<UINT>{VK_ESCAPE, VK_RETURN}));

    ButtonDialog plain;
    // Neither button carries the id of IDCANCEL, so a click cannot be mistaken for the cancel
    // expected below.
    plain.takeEscape = false;
    Script({[](ButtonDialog&) { Press(VK_ESCAPE); }}, plain);
    EXPECT_EQ(plain.DoModal(), IDCANCEL) << "Esc left to the kit cancels";
}

TEST_F(DialogTest, ADialogAskedForWithoutOwnerBelongsToTheActiveWindowUntilItEnds)
{
    ButtonDialog form;
    ASSERT_NE(form.Create(nullptr), nullptr);
    form.ShowWindow(SW_SHOW);
    // DoModal is called without an owner further down, so the form has to be the active window by
    // then.
    SetActiveWindow(form.m_hWnd);
    PumpUntilIdle();

    ButtonDialog dialog;
    HWND owner = nullptr;
    // Starts as true, and owner as null, so the expectations fail if the step never runs.
    bool ownerEnabled = true;
    Script({[&](ButtonDialog& d) {
                // Owner and enabled state are looked up while the dialog runs; afterwards its
                // window is gone and the form is enabled again.
                owner = GetWindow(d.m_hWnd, GW_OWNER);
                ownerEnabled = IsWindowEnabled(form.m_hWnd) != FALSE;
                ClickButton(d, L"btn_ok");
            }},
           dialog);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(owner, form.m_hWnd);
    EXPECT_FALSE(ownerEnabled) << "the active window took input while the dialog ran";
    EXPECT_TRUE(IsWindowEnabled(form.m_hWnd));
    EXPECT_EQ(GetActiveWindow(), form.m_hWnd) << "the keys go back to the window the dialog belonged to";
    EXPECT_EQ(GetFocus(), form.m_hWnd);
    form.DestroyWindow();
}

TEST_F(DialogTest, ADialogOpenedByAClickTakesTheFirstClickOnItsButton)
{
    // The window whose button opened the dialog still holds the mouse from that
    // click while its handler runs the dialog.
    ButtonDialog form;
    ASSERT_NE(form.Create(nullptr), nullptr);
    form.ShowWindow(SW_SHOW);
    PumpUntilIdle();
    ButtonDialog dialog;
    INT_PTR answer = 0;
    int clicks = 0;
    // DoModal runs inside the handler, nested in the form's own click handling. The script is set
    // there directly and not through Script, because it has to count its clicks and repeat one
    // that had no effect.
    form.FindChildByName(L"btn_other")->subscribeEvent(EventCmd::EventID, SSubscriber([&](EventArgs*) {
        Headless().SetModalScript({nullptr, [&](HWND) {
                                       // A click that works ends the dialog with clicks at 1. If
                                       // it is lost, the next idle clicks again, clicks becomes 2
                                       // and the loop is told to stop, so the count shows which of
                                       // the two happened.
                                       if (clicks < 2 && !dialog.FindChildByName(L"btn_ok")->IsDisabled()) {
                                           ++clicks;
                                           ClickButton(dialog, L"btn_ok");
                                       }
                                       return clicks < 2;
                                   }});
        answer = dialog.DoModal();
        // Taking the event keeps it from the form's event map, which would otherwise call
        // EndDialog with 7 on the form.
        return true;
    }));
    ClickButton(form, L"btn_other");
    // The click is handled within this pump, nested dialog included, so answer is set when it
    // returns.
    PumpUntilIdle();
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(clicks, 1) << "the first click on OK did not reach the dialog";
    form.DestroyWindow();
}

TEST_F(DialogTest, ADialogWhoseOwnerGoesEndsWithIt)
{
    ButtonDialog form;
    ASSERT_NE(form.Create(nullptr), nullptr);
    form.ShowWindow(SW_SHOW);
    ButtonDialog dialog;
    int idles = 0;
    Headless().SetModalScript({nullptr, [&](HWND) {
                                   // The owner is destroyed in the first idle. A loop that ends
                                   // with it never asks for a second one, so idles stays at 1, and
                                   // the limit of 100 merely stops a loop that fails to notice.
                                   if (++idles == 1)
                                       form.DestroyWindow();
                                   return idles < 100;
                               }});
    EXPECT_EQ(dialog.DoModal(form.m_hWnd), IDCANCEL);
    EXPECT_EQ(idles, 1) << "the loop ran on without its window";
    EXPECT_FALSE(dialog.IsWindow());
}

} // namespace
