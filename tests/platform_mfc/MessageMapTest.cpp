// Message maps: private messages with (WPARAM, LPARAM) handlers, WindowProc ahead
// of the map, reflected notifications and colours, base-class chaining, and
// windows created through the framework from their first message.
#include "MfcTest.h"

#include <vector>

namespace {

// Exercises message routing on a live dialog made from resource 9001. SetUp creates and shows a
// DerivedDialog, whose DoDataExchange binds its ColouredEdit member to control 1000. A message to
// the dialog enters WindowProc, then is looked up in the derived map and after that in the base
// one, while the edit gets the first look at its own change and colour notifications. Handlers
// record what they saw, and the tests compare those records.
constexpr UINT UM_TEST_RESULT = WM_USER + 101;
constexpr int kEdit = 1000;
constexpr COLORREF kEditBack = RGB(0x20, 0x60, 0x30);

// Colours itself and takes its own change notifications (the second time only
// after the parent has seen them too).
class ColouredEdit : public CEdit {
public:
    ~ColouredEdit() override { DeleteObject(m_brush); }
    int ownChanges = 0;
    bool letParentSee = false;

protected:
    HBRUSH CtlColor(CDC* dc, UINT kind)
    {
        lastKind = kind;
        dc->SetTextColor(RGB(255, 255, 255));
        return m_brush;
    }
    BOOL OnChange()
    {
        ++ownChanges;
        // TRUE ends the notification here; FALSE passes it on to the parent's map, so OnEditChange
        // runs as well.
        return letParentSee ? FALSE : TRUE;
    }
    DECLARE_MESSAGE_MAP()

public:
    // 99 matches no CTLCOLOR_ value, so finding CTLCOLOR_EDIT here later shows that CtlColor
    // really ran.
    UINT lastKind = 99;

private:
    // CtlColor hands out this same brush on each call and keeps ownership, so it has to live as
    // long as the edit does.
    HBRUSH m_brush = CreateSolidBrush(kEditBack);
};

BEGIN_MESSAGE_MAP(ColouredEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
ON_CONTROL_REFLECT_EX(EN_CHANGE, &ColouredEdit::OnChange)
END_MESSAGE_MAP()

class BaseDialog : public CDialog {
public:
    BaseDialog() : CDialog(9001) {}
    std::vector<std::pair<WPARAM, LPARAM>> results;
    std::vector<UINT> seenByWindowProc;
    int parentChanges = 0;
    int createCalls = 0;

protected:
    LRESULT OnTestResult(WPARAM wParam, LPARAM lParam)
    {
        results.emplace_back(wParam, lParam);
        return 42;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseDialog, CDialog)
ON_MESSAGE(UM_TEST_RESULT, &BaseDialog::OnTestResult)
END_MESSAGE_MAP()

class DerivedDialog : public BaseDialog {
public:
    void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, kEdit, edit); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_TEST_RESULT)
            seenByWindowProc.push_back(message);
        // The map is reached only through this base call; without it OnTestResult would never run.
        return BaseDialog::WindowProc(message, wParam, lParam);
    }
    ColouredEdit edit;

protected:
    void OnEditChange() { ++parentChanges; }
    int OnCreate(CREATESTRUCT* create)
    {
        ++createCalls;
        return CDialog::OnCreate(create);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedDialog, BaseDialog)
ON_WM_CREATE()
ON_EN_CHANGE(kEdit, &DerivedDialog::OnEditChange)
END_MESSAGE_MAP()

class MessageMapTest : public MfcTest {
protected:
    void SetUp() override
    {
        MfcTest::SetUp();
        ASSERT_TRUE(dialog.Create(9001));
        dialog.ShowWindow(SW_SHOW);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The window goes while the dialog and its edit member still exist, and the base TearDown
        // then pumps whatever is left in the queue.
        dialog.DestroyWindow();
        MfcTest::TearDown();
    }
    DerivedDialog dialog;
};

TEST_F(MessageMapTest, PrivateMessagesReachTheBaseMapAfterWindowProc)
{
    // The posted message waits in the queue while the sent one is handled at once, so {8, 9} is
    // recorded before {7, -3}.
    ASSERT_TRUE(dialog.PostMessage(UM_TEST_RESULT, 7, -3));
    EXPECT_EQ(dialog.SendMessage(UM_TEST_RESULT, 8, 9), 42);
    PumpUntilIdle();
    const std::vector<std::pair<WPARAM, LPARAM>> expected{{8, 9}, {7, -3}};
    EXPECT_EQ(dialog.results, expected);
    EXPECT_EQ(dialog.seenByWindowProc.size(), 2u);
    EXPECT_EQ(dialog.createCalls, 1) << "the framework object sees its dialog's WM_CREATE";
}

TEST_F(MessageMapTest, AControlTakesItsReflectedChangeAndColoursItself)
{
    // The change notification arrives during the call itself, so the counters can be read without
    // pumping.
    dialog.edit.SetWindowText(L"x");
    EXPECT_EQ(dialog.edit.ownChanges, 1);
    EXPECT_EQ(dialog.parentChanges, 0);
    dialog.edit.letParentSee = true;
    dialog.edit.SetWindowText(L"y");
    EXPECT_EQ(dialog.edit.ownChanges, 2);
    EXPECT_EQ(dialog.parentChanges, 1);

    dialog.edit.Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(dialog.edit.lastKind, CTLCOLOR_EDIT);
    // The expected value has red in the high byte, unlike a COLORREF: RGB(0x20, 0x60, 0x30) is
    // stored as 0x306020.
    EXPECT_EQ(Headless().PixelAt(dialog.edit.m_hWnd, 60, 3), 0x206030);
}

TEST_F(MessageMapTest, FromHandleGivesTheAttachedObjectOrATemporary)
{
    EXPECT_EQ(CWnd::FromHandle(dialog.edit.m_hWnd), &dialog.edit);
    CWnd* ok = dialog.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    // No object of the test is attached to the OK button, so GetDlgItem gave a temporary one,
    // which the permanent lookup does not report.
    EXPECT_EQ(CWnd::FromHandlePermanent(ok->m_hWnd), nullptr);
    EXPECT_EQ(ok->GetWindowText(), L"OK");
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(MessageMapTest, SubclassingTwiceOrAWindowThatIsGoneFails)
{
    CEdit second;
    // The fixture's edit already holds this window; the next call names a control the dialog does
    // not have.
    EXPECT_FALSE(second.SubclassDlgItem(kEdit, &dialog));
    EXPECT_FALSE(second.SubclassDlgItem(4242, &dialog));
    EXPECT_EQ(second.m_hWnd, nullptr);
}

} // namespace
