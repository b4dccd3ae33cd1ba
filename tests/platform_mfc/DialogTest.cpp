// Dialogs from templates: the modal loop, the dialog keys, data exchange and
// subclassing a template control into an owner-drawn member.
#include "MfcTest.h"

#include <string>
#include <thread>

namespace {

constexpr UINT kTemplate = 9001;
constexpr int kEdit = 1000;
constexpr int kDrawButton = 1001;
// A COLORREF keeps red in its lowest byte, so this value is 0x563412, while PixelAt answers in the
// order 0xRRGGBB and is compared with 0x123456.
constexpr COLORREF kDrawn = RGB(0x12, 0x34, 0x56);

class DrawnButton : public CButton {
public:
    // Runs while the template's button is being attached to the member. The button types are
    // numbers and not single flags, so the old type is cleared before the new one is set.
    void PreSubclassWindow() override { ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW); }
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        ++draws;
        // Holds the state of the latest draw only, so a test must pump the messages before reading
        // it.
        lastState = item->itemState;
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, kDrawn);
    }
    int draws = 0;
    UINT lastState = 0;
};

class ExchangeDialog : public CDialog {
public:
    ExchangeDialog() : CDialog(kTemplate) {}
    // Serves both directions: opening the dialog copies name into the edit, and OK or
    // UpdateData(TRUE) copies the edit back into name.
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Control(exchange, kDrawButton, button);
        DDX_Text(exchange, kEdit, name);
    }
    std::wstring name;
    DrawnButton button;
};

// Swallows Enter and Esc before the dialog keys see them.
class KeepOpenDialog : public ExchangeDialog {
public:
    BOOL PreTranslateMessage(MSG* message) override
    {
        if (message->message == WM_KEYDOWN && (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE)) {
            ++swallowed;
            // TRUE marks the message as handled, so it gets neither to the dialog keys nor to a
            // control.
            return TRUE;
        }
        return ExchangeDialog::PreTranslateMessage(message);
    }
    int swallowed = 0;
};

class DialogTest : public MfcTest {};

TEST_F(DialogTest, ClickingOkEndsTheModalLoopWithIdokAndReadsTheEdit)
{
    ExchangeDialog dialog;
    dialog.name = L"before";
    // DoModal returns only when the dialog has closed, so what happens inside must be handed over
    // beforehand.
    DriveModal([&](HWND window) {
        EXPECT_EQ(dialog.m_hWnd, window);
        EXPECT_EQ(dialog.GetDlgItemText(kEdit), L"before");
        SetDlgItemTextW(window, kEdit, L"after");
        Headless().Click(Center(GetDlgItem(window, IDOK)));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, L"after");
    // The window is gone after the loop and the members are detached from their handles, but the
    // exchanged text stays in the object.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.button.m_hWnd, nullptr);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    for (const auto& [key, expected] : {std::pair{VK_RETURN, IDOK}, std::pair{VK_ESCAPE, IDCANCEL}}) {
        ExchangeDialog dialog;
        // A structured binding cannot be captured by name in C++17, hence the copy under the same
        // name.
        DriveModal([key = key](HWND) {
            Headless().KeyDown(key);
            Headless().KeyUp(key);
        });
        EXPECT_EQ(dialog.DoModal(), expected) << "key " << key;
    }
}

TEST_F(DialogTest, APreTranslateMessageThatSwallowsEnterAndEscapeKeepsTheDialogOpen)
{
    KeepOpenDialog dialog;
    bool openAfterKeys = false;
    // Shared, so that copies of the step below count together. Its first call looks at the dialog
    // and clicks Cancel; it returns true on calls 1 and 2 and false on call 3.
    auto idles = std::make_shared<int>(0);
    Headless().SetModalScript({[](HWND) {
                                   Headless().KeyDown(VK_RETURN);
                                   Headless().KeyDown(VK_ESCAPE);
                               },
                               [&, idles](HWND window) {
                                   if (++*idles == 1) {
                                       openAfterKeys = IsWindowVisible(window) != FALSE;
                                       Headless().Click(Center(GetDlgItem(window, IDCANCEL)));
                                   }
                                   return *idles < 3;
                               }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterKeys);
    EXPECT_EQ(dialog.swallowed, 2);
}

TEST_F(DialogTest, TheModalLoopServesAWorkersSentAndPostedMessages)
{
    ExchangeDialog dialog;
    std::thread worker;
    DriveModal(
        [&](HWND window) {
            worker = std::thread([window] {
                // A text set from another thread is sent to the window's thread and waits there
                // for the modal loop. The worker posts IDOK only after that, so the edit is filled
                // before the dialog closes.
                SetWindowTextW(GetDlgItem(window, kEdit), L"from a worker");
                PostMessage(window, WM_COMMAND, IDOK, 0);
            });
        },
        200);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Joined after the loop has ended. Joining inside it would block the thread that the worker's
    // sent message is waiting for.
    worker.join();
    EXPECT_EQ(dialog.name, L"from a worker");
}

TEST_F(DialogTest, DataExchangeFillsTheEditAndATemplateButtonDrawsThroughItsMember)
{
    ExchangeDialog dialog;
    dialog.name = L"console";
    // Unlike DoModal, Create returns at once, so the test shows the window, pumps its messages and
    // destroys it itself.
    ASSERT_TRUE(dialog.Create(kTemplate));
    dialog.ShowWindow(SW_SHOW);
    PumpUntilIdle();
    EXPECT_EQ(dialog.GetDlgItemText(kEdit), L"console");
    ASSERT_NE(dialog.button.m_hWnd, nullptr);
    EXPECT_EQ(dialog.button.GetButtonStyle(), BS_OWNERDRAW);
    EXPECT_GT(dialog.button.draws, 0);
    EXPECT_EQ(Headless().PixelAt(dialog.button.m_hWnd, 4, 4), 0x123456);

    // Pressed and released in separate steps, so that the selected state is drawn and can be seen
    // in between.
    Headless().MouseDown(Center(dialog.button.m_hWnd));
    PumpUntilIdle();
    EXPECT_TRUE(dialog.button.lastState & ODS_SELECTED);
    Headless().MouseUp(Center(dialog.button.m_hWnd));
    PumpUntilIdle();
    EXPECT_FALSE(dialog.button.lastState & ODS_SELECTED);
    dialog.button.EnableWindow(FALSE);
    PumpUntilIdle();
    EXPECT_TRUE(dialog.button.lastState & ODS_DISABLED);

    dialog.SetDlgItemText(kEdit, L"typed");
    // Reads the controls into the members while the dialog stays open.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.name, L"typed");
    dialog.DestroyWindow();
}

TEST_F(DialogTest, WithoutAParentTheMainWindowOwnsTheModalDialogAndWaitsDisabled)
{
    CWinApp app(L"Corvane test");
    app.SetRegistryKey(L"Lumora For Windows");
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"Main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    // The dialog is given no parent, so this window becomes its owner.
    app.m_pMainWnd = &main;
    bool disabledDuring = false;
    HWND owner = nullptr;
    ExchangeDialog dialog;
    DriveModal([&](HWND window) {
        // Must be read inside the modal loop, as the owner is enabled again by the time DoModal
        // returns.
        disabledDuring = !main.IsWindowEnabled();
        owner = GetWindow(window, GW_OWNER);
        Headless().KeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(disabledDuring);
    EXPECT_EQ(owner, main.m_hWnd);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(AfxGetMainWnd(), &main);

    // No answer is scripted here, and the headless backend then answers IDOK even to a box with
    // Yes and No. The box takes its caption from the application's name.
    EXPECT_EQ(AfxMessageBox(L"Saved", MB_YESNO | MB_ICONINFORMATION), IDOK);
    const auto boxes = Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Corvane test");
    EXPECT_EQ(boxes[0].owner, main.m_hWnd);
    main.DestroyWindow();
}

TEST_F(DialogTest, AMissingTemplateFailsWithoutAWindow)
{
    CDialog dialog(8999);
    // A modal failure is told by -1, which is neither IDOK nor IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create(8999));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

} // namespace
