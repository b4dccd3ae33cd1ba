// The address control and the text fields by typing, their input method and the
// touch keyboard on a Tablet PC.
#include "tarn_startup/TarnTree.h"

#include "platform/base/Registry.h"
#include "platform/soui/STabCtrl.h"
#include "platform/ui/Imm.h"
#include "platform/ui/ShellExecute.h"
#include "tarn/LoginDlg.h"
#include "tarn/MainDlg.h"
#include "tarn/SEditIP.h"
#include "tarn/SIPAddressCtrl.h"

namespace {

using namespace SOUI;

constexpr const wchar_t* kTabletKey = L"SOFTWARE\\Microsoft\\Windows\\Tablet PC";

class InputControlsTest : public TarnTree {
protected:
    void SetUp() override
    {
        TarnTree::SetUp();
        // Cleared before Start so that the program does not find tablet values or recorded calls
        // left by an earlier test.
        ClearRegistryStandIn();
        ClearRecordedShellExecuteCalls();
        ASSERT_EQ(Start(), 0);
        login = app->GetMainDlg()->GetLoginDlg();
        login->FindChildByName2<STabCtrl>(L"tab_switch")->SetCurSel(1);
        address = login->FindChildByName2<SIPAddressCtrl>(L"edit_device_ip");
        ASSERT_NE(address, nullptr);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        ClearRegistryStandIn();
        TarnTree::TearDown();
    }
    // Joins the octets with bars so that empty ones stay visible: "1|2||" has two.
    std::wstring Octets() const
    {
        std::wstring shown;
        for (int k = 0; k < 4; ++k)
            shown += std::wstring(k > 0 ? L"|" : L"") + address->GetOctet(k)->GetWindowText();
        return shown;
    }
    void Clear()
    {
        for (int k = 0; k < 4; ++k)
            address->GetOctet(k)->SetWindowText(L"");
    }

    CLoginDlg* login = nullptr;
    SIPAddressCtrl* address = nullptr;
};

TEST_F(InputControlsTest, TypingMovesThroughTheOctets)
{
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {L"10.0.0.1", L"10|0|0|1"},
        {L"192.168.1.20", L"192||168|120"},
        {L"1.2", L"1|2||"},
        {L"1a2", L"12|||"},
        {L"12\b3", L"13|||"},
        {L"255255255255", L"255|255|255|255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown);
        Clear();
        Type(address->GetOctet(0), c.typed);
        EXPECT_EQ(Octets(), c.shown);
    }
    address->SetAddress(10, 0, 0, 1);
    EXPECT_EQ(Octets(), L"10|0|0|1");
    BYTE octets[4] = {};
    EXPECT_EQ(address->GetAddress(octets[0], octets[1], octets[2], octets[3]), 0);
    EXPECT_EQ(std::vector<int>(octets, octets + 4), (std::vector<int>{10, 0, 0, 1}));
}

TEST_F(InputControlsTest, AnOctetAbove255ReadsAs255AndShowsItOnceLeft)
{
    Clear();
    // The last octet is used because its third digit has no next octet to move to, so the focus
    // stays and the text is not yet corrected.
    Type(address->GetOctet(3), L"300");
    ASSERT_TRUE(address->GetOctet(3)->IsFocused());
    EXPECT_EQ(address->GetOctet(3)->GetWindowText(), L"300");
    BYTE octets[4] = {};
    // Reading limits the value without touching the text. The text itself changes from 300 to 255
    // when the click below takes the focus away.
    address->GetAddress(octets[0], octets[1], octets[2], octets[3]);
    EXPECT_EQ(octets[3], 255) << "while the octet still has the focus";
    Click(address->GetOctet(0));
    EXPECT_EQ(address->GetOctet(3)->GetWindowText(), L"255");
}

TEST_F(InputControlsTest, OctetsAndDotsSitWhereTheWidthPlacesThem)
{
    const RECT rect = address->GetWindowRect();
    // 406 is four octets of 100 and three gaps of 2, which the figures below depend on. An octet
    // therefore starts every 102 pixels.
    ASSERT_EQ(rect.right - rect.left, 406);
    for (int k = 0; k < 4; ++k) {
        const RECT octet = address->GetOctet(k)->GetWindowRect();
        EXPECT_EQ(octet.left - rect.left, k * 102) << k;
        EXPECT_EQ(octet.right - octet.left, 100) << k;
        EXPECT_EQ(octet.top, rect.top);
        EXPECT_EQ(octet.bottom, rect.bottom);
    }
    PumpUntilIdle();
    const int top = rect.top + (rect.bottom - rect.top - 2) / 2;
    for (int k = 0; k < 3; ++k) {
        // A dot starts where its octet ends, for the first at 100, and covers 100 to 102. That is
        // one more than the gap of 2, so its last column lies on the next octet's first. Column
        // 103 must be free again.
        const int left = rect.left + 100 + k * 102;
        for (int dx = 0; dx < 3; ++dx)
            EXPECT_EQ(Headless().PixelAt(login->m_hWnd, left + dx, top + 1), 0x999999) << "dot " << k;
        EXPECT_NE(Headless().PixelAt(login->m_hWnd, left + 3, top + 1), 0x999999) << "dot " << k << " is 3 wide";
    }
}

TEST_F(InputControlsTest, AnOctetDetachesTheInputMethodUntilItIsLeft)
{
    // A context has to be there at the start, or the null after the click would prove nothing.
    ASSERT_NE(ImmGetContext(login->m_hWnd), nullptr);
    Click(address->GetOctet(1));
    EXPECT_EQ(ImmGetContext(login->m_hWnd), nullptr);
    Type(address->GetOctet(1), L"250");
    EXPECT_TRUE(address->GetOctet(2)->IsFocused()) << "the third digit moved on";
    EXPECT_EQ(ImmGetContext(login->m_hWnd), nullptr) << "from octet to octet it stays detached";
    // Taking the focus away without giving it to another octet is what attaches the input method
    // again.
    address->GetOctet(2)->KillFocus();
    EXPECT_NE(ImmGetContext(login->m_hWnd), nullptr);
}

TEST_F(InputControlsTest, OnATabletEachFieldStartsTheKeyboardOnce)
{
    login->FindChildByName2<STabCtrl>(L"tab_switch")->SetCurSel(0);
    SWindow* zone = login->FindChildByName(L"zone_id");
    // The keyboard needs IsTabletPC set and DeviceKind absent. The two calls of the first row come
    // from the two fields clicked, one each.
    const struct {
        bool tablet;
        bool kind;
        size_t calls;
    } cases[] = {{true, true, 2}, {true, false, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tablet << c.kind);
        ClearRegistryStandIn();
        ClearRecordedShellExecuteCalls();
        if (c.tablet)
            RegistryStandInSetDword(HKEY_LOCAL_MACHINE, kTabletKey, L"IsTabletPC", 1);
        if (c.kind)
            RegistryStandInSetDword(HKEY_LOCAL_MACHINE, kTabletKey, L"DeviceKind", 1);
        // The zone field and the address are on different pages, so the page is turned before each
        // click.
        login->FindChildByName2<STabCtrl>(L"tab_switch")->SetCurSel(0);
        Click(zone);
        login->FindChildByName2<STabCtrl>(L"tab_switch")->SetCurSel(1);
        Click(address->GetOctet(0));
        const auto calls = RecordedShellExecuteCalls();
        ASSERT_EQ(calls.size(), c.calls);
        if (calls.empty())
            continue;
        // The fields start the same program in different ways: the zone field with "runas" and a
        // directory, the octet with "Open".
        EXPECT_EQ(calls[0].verb, L"runas");
        EXPECT_EQ(calls[0].file, L"C:\\Program Files\\Common Files\\microsoft shared\\ink\\TabTip.exe");
        EXPECT_EQ(calls[0].directory, L"C:\\Program Files\\Common Files\\microsoft shared\\ink\\");
        EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
        EXPECT_EQ(calls[1].verb, L"Open");
        EXPECT_EQ(calls[1].file, L"C:\\Program Files\\Common Files\\microsoft shared\\ink\\TabTip.exe");
        EXPECT_EQ(calls[1].parameters, L"");
        EXPECT_EQ(calls[1].show, SW_SHOW);
        // The keyboard starts when a field gains the focus, so the octet gives it up before the
        // next round.
        address->GetOctet(0)->KillFocus();
    }
}

} // namespace
