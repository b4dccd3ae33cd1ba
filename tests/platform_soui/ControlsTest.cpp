// The stock controls driven by injected input: the edit, the image button, the tab
// control, hover and leave, capture, and the host's timeline on the manual clock.
#include "platform_soui/KitTest.h"

#include "platform/soui/SEdit.h"
#include "platform/soui/SImageButton.h"
#include "platform/soui/STabCtrl.h"
#include "platform/soui/StockEvents.h"
#include "platform/ui/controls/Clipboard.h"

namespace {

using namespace SOUI;

// Drives the stock controls of one form with injected mouse and keyboard input. SetUp loads the
// layout and shows it in a RecordingHost, and the tests look controls up by name. Injected input
// is delivered by pumping, so a test pumps before it reads the state of a control or the events
// the host recorded. The timeline test instead moves the manual clock forward and counts the
// frames each Ticker receives.
class ControlsTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        Resource("LAYOUT", "FORM",
                 "<SOUI width='420' height='300'><root>"
                 "<edit name='name' pos='10,10,200,40' cueText='your name'/>"
                 "<edit name='pin' pos='10,50,200,80' password='1'/>"
                 "<edit name='octet' pos='10,90,60,120' number='1' maxBuf='3' align='center'/>"
                 "<imgbtn name='btn_go' pos='220,10,320,40' text='Go'/>"
                 "<testwnd name='probe' pos='220,50,320,80'/>"
                 "<tabctrl name='tabs' pos='10,130,410,290' tabWidth='80' tabHeight='30' cursel='0'>"
                 "<page title='one'><text pos='5,5,-5,-5' text='first'/></page>"
                 "<page title='two'><text pos='5,5,-5,-5' text='second'/></page>"
                 "<page title='three'/>"
                 "</tabctrl>"
                 "</root></SOUI>");
        Load();
        host = Show("LAYOUT:FORM");
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override
    {
        // The host goes first, so that its window does not outlive what the base fixture set up.
        host.reset();
        KitTest::TearDown();
    }
    SEdit* Edit(const wchar_t* name) { return host->FindChildByName2<SEdit>(name); }
    void Type(SEdit* edit, const std::wstring& text)
    {
        // The click gives the edit the focus; injected text carries no target and goes to the
        // focused control.
        Click(Center(edit));
        Headless().Text(text);
        PumpUntilIdle();
    }

    std::unique_ptr<RecordingHost> host;
};

TEST_F(ControlsTest, TheEditTakesEnglishAndChineseTyping)
{
    SEdit* name = Edit(L"name");
    Type(name, L"Zone 7 区域");
    EXPECT_EQ(name->GetWindowText(), L"Zone 7 区域");
    EXPECT_TRUE(name->IsFocused());
    // Two steps left from the end put the caret before the two Chinese characters, so the hyphen
    // lands between them and the space. The backspace then removes just that hyphen.
    Key(VK_LEFT);
    Key(VK_LEFT);
    Headless().Text(L"-");
    PumpUntilIdle();
    EXPECT_EQ(name->GetWindowText(), L"Zone 7 -区域");
    Headless().Text(L"\b");
    PumpUntilIdle();
    EXPECT_EQ(name->GetWindowText(), L"Zone 7 区域");
    Screenshot(*host, "soui-controls.png");
}

TEST_F(ControlsTest, APasswordEditShowsTheMaskAndNeverCopies)
{
    SEdit* pin = Edit(L"pin");
    Type(pin, L"s3cret");
    EXPECT_EQ(pin->GetWindowText(), L"s3cret");
    EXPECT_TRUE(pin->IsPassword());
    // A known text is placed on the clipboard first, so that a copy of any kind would show.
    Clipboard::SetText(L"unchanged");
    // Selects the whole text; with nothing selected, Ctrl+C would leave the clipboard alone in an
    // ordinary edit too.
    pin->SetSel(0, -1);
    Headless().KeyDown(VK_CONTROL);
    Key('C');
    Headless().KeyUp(VK_CONTROL);
    PumpUntilIdle();
    EXPECT_EQ(Clipboard::Text(), L"unchanged");
}

TEST_F(ControlsTest, ADigitsOnlyEditKeepsItsLimit)
{
    SEdit* octet = Edit(L"octet");
    // Typed one by one: 1 is kept, a dropped, 2 kept, the dot dropped, 3 kept, and 4 exceeds the
    // maxBuf of 3.
    Type(octet, L"1a2.34");
    EXPECT_EQ(octet->GetWindowText(), L"123") << "letters and dots are dropped, the fourth digit refused";
}

TEST_F(ControlsTest, TabMovesTheFocusToTheNextControl)
{
    Type(Edit(L"name"), L"x");
    Key(VK_TAB);
    EXPECT_TRUE(Edit(L"pin")->IsFocused());
    Key(VK_TAB);
    EXPECT_TRUE(Edit(L"octet")->IsFocused());
    // From the last edit the focus returns to the first, so the image button, the probe and the
    // tab control are not tab stops in this form.
    Key(VK_TAB);
    EXPECT_TRUE(Edit(L"name")->IsFocused()) << "the focus wraps around";
}

TEST_F(ControlsTest, HoverPressAndReleaseOfTheImageButtonGiveOneCommand)
{
    SWindow* go = host->FindChildByName(L"btn_go");
    Headless().MouseMove(Center(go));
    PumpUntilIdle();
    // The state is a set of flags, so the bit is masked out rather than the whole value compared.
    EXPECT_TRUE(go->GetState() & WndState_Hover);
    Headless().MouseDown(Center(go));
    PumpUntilIdle();
    EXPECT_TRUE(go->GetState() & WndState_PushDown);
    // The press alone fires nothing; the command comes with the release over the same button.
    EXPECT_TRUE(host->events.empty());
    Headless().MouseUp(Center(go));
    PumpUntilIdle();
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->events[0], (std::pair<int, std::wstring>{EventCmd::EventID, L"btn_go"}));

    // Released elsewhere: no command.
    Headless().MouseDown(Center(go));
    Headless().MouseMove(Center(Edit(L"name")));
    Headless().MouseUp(Center(Edit(L"name")));
    PumpUntilIdle();
    EXPECT_EQ(host->events.size(), 1u);
}

TEST_F(ControlsTest, HoverAndLeaveReachTheControlOnceEach)
{
    auto* probe = host->FindChildByName2<TestWnd>(L"probe");
    // Both points lie inside the probe: that makes two moves but only one hover.
    Headless().MouseMove(At(probe, 5, 5));
    Headless().MouseMove(At(probe, 20, 10));
    PumpUntilIdle();
    EXPECT_EQ(probe->Count(WM_MOUSEHOVER), 1);
    EXPECT_EQ(probe->Count(WM_MOUSEMOVE), 2);
    Headless().MouseMove(Center(Edit(L"name")));
    PumpUntilIdle();
    EXPECT_EQ(probe->Count(WM_MOUSELEAVE), 1);
    EXPECT_EQ(host->GetHover(), Edit(L"name"));
    // Each pair is the old state and the new one. The second move inside the probe adds no entry.
    EXPECT_EQ(probe->stateChanges,
              (std::vector<std::pair<DWORD, DWORD>>{{WndState_Normal, WndState_Hover}, {WndState_Hover, WndState_Normal}}));
}

TEST_F(ControlsTest, APressedControlKeepsTheMouseUntilRelease)
{
    auto* probe = host->FindChildByName2<TestWnd>(L"probe");
    Headless().MouseMove(Center(probe));
    Headless().MouseDown(Center(probe));
    PumpUntilIdle();
    EXPECT_EQ(host->GetCaptured(), probe);
    // The probe has already seen moves by now, so the later checks count from this number.
    const int moves = probe->Count(WM_MOUSEMOVE);
    Headless().MouseMove(POINT{105, 395});
    PumpUntilIdle();
    EXPECT_EQ(probe->Count(WM_MOUSEMOVE), moves + 1) << "a move outside still reaches the captured control";
    Headless().MouseUp(POINT{105, 395});
    PumpUntilIdle();
    EXPECT_EQ(probe->Count(WM_LBUTTONUP), 1);
    EXPECT_EQ(host->GetCaptured(), nullptr);

    // No button is down this time, so only the explicit call can bring the move over another
    // control to the probe.
    probe->SetCapture();
    Headless().MouseMove(Center(Edit(L"pin")));
    PumpUntilIdle();
    EXPECT_EQ(probe->Count(WM_MOUSEMOVE), moves + 2) << "an explicit capture";
    probe->ReleaseCapture();
    EXPECT_EQ(host->GetCaptured(), nullptr);
}

TEST_F(ControlsTest, TheTabControlFiresOneSelectionChangePerChange)
{
    auto* tabs = host->FindChildByName2<STabCtrl>(L"tabs");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetItemCount(), 3);
    std::vector<std::pair<int, int>> changes;
    tabs->subscribeEvent(EventTabSelChanged::EventID, SSubscriber([&](EventArgs* evt) {
                             // The cast holds because this subscriber is registered for
                             // EventTabSelChanged::EventID alone.
                             auto* changed = static_cast<EventTabSelChanged*>(evt);
                             changes.emplace_back(changed->uOldSel, changed->uNewSel);
                             return true;
                         }));
    RECT second{};
    ASSERT_TRUE(tabs->GetItemRect(1, second));
    // The control starts at x = 10 and each tab is 80 wide, so the second begins at 90. The
    // rectangle is in host coordinates, which is why the clicks are placed relative to the host.
    EXPECT_EQ(second.left, 90);
    Click(At(host.get(), second.left + 10, second.top + 10));
    // The tab is already selected, so this click adds no change; the repeated SetCurSel(2) below
    // adds none either. What remains is 0 to 1 and 1 to 2.
    Click(At(host.get(), second.left + 10, second.top + 10));
    EXPECT_TRUE(tabs->SetCurSel(2));
    EXPECT_TRUE(tabs->SetCurSel(2));
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_FALSE(tabs->GetItem(0)->IsVisible());
    EXPECT_TRUE(tabs->GetItem(2)->IsVisible());
    // Three pages have the indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(tabs->SetItemTitle(3, L"past the end"));

    tabs->RemoveAllItems();
    EXPECT_EQ(tabs->GetItemCount(), 0);
    EXPECT_EQ(tabs->GetCurSel(), -1);
}

// Counts frames and unregisters itself from inside the callback once the count reaches stopAfter,
// so the host has to cope with its handler list changing during a tick. With a stopAfter of 0 or
// less the test for equality does not match and it keeps ticking.
class Ticker : public ITimelineHandler {
public:
    Ticker(SHostWnd& host, int stopAfter) : m_host(host), m_stopAfter(stopAfter) {}
    void OnNextFrame() override
    {
        if (++ticks == m_stopAfter)
            m_host.UnregisterTimelineHandler(this);
    }
    int ticks = 0;

private:
    SHostWnd& m_host;
    int m_stopAfter;
};

TEST_F(ControlsTest, TimelineTicksFollowTheClockAndStopWithTheLastHandler)
{
    // The host is given plain pointers to these locals, so both must have unregistered before the
    // test returns.
    Ticker shortLived(*host, 3);
    Ticker longLived(*host, 5);
    EXPECT_FALSE(host->IsTimelineRunning());
    host->RegisterTimelineHandler(&shortLived);
    host->RegisterTimelineHandler(&longLived);
    // Registering the same handler twice must count once: a leftover entry would keep the timeline
    // running and push the count past 5.
    host->RegisterTimelineHandler(&longLived);
    EXPECT_TRUE(host->IsTimelineRunning());
    // Ten intervals are more than either handler needs, so the counts stop at 3 and 5 through
    // their own unregistering, not for want of time.
    Headless().AdvanceTime(SHostWnd::kTimelineInterval * 10);
    EXPECT_EQ(shortLived.ticks, 3);
    EXPECT_EQ(longLived.ticks, 5);
    EXPECT_FALSE(host->IsTimelineRunning());
    // Another ten intervals show that no tick arrives once the last handler is gone.
    Headless().AdvanceTime(SHostWnd::kTimelineInterval * 10);
    EXPECT_EQ(longLived.ticks, 5);
}

} // namespace
