// TarnTabCtrl: tab rectangles, hover and leave events, icons and titles, and the
// hover animation on the manual clock.
#include "tarn_controls/TarnKitTest.h"

#include "platform/soui/SSkinPool.h"
#include "tarn/TarnEvents.h"
#include "tarn/TarnTabCtrl.h"

#include <string>

namespace {

using namespace SOUI;

class TabCtrlTest : public TarnKitTest {
protected:
    void SetUp() override
    {
        TarnKitTest::SetUp();
        // Six icons of 20 x 20 in distinct colours; four animation frames.
        Picture("img/icons.png", 20, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF});
        Picture("img/frames.png", 10, {0x101010, 0x202020, 0x303030, 0x404040});
        Resource("UIDEF", "XML_INIT",
                 "<uidef><skin>"
                 "<imgframe name='icons' src='file:" + folder + "/uires/img/icons.png' states='6'/>"
                 "<imgframe name='frames' src='file:" + folder + "/uires/img/frames.png' states='4'/>"
                 "</skin></uidef>");
        std::string pages;
        for (int i = 0; i < 5; ++i)
            pages += "<page title='T" + std::to_string(i) + "'/>";
        // cursel -1 starts with no tab selected, so the icon test can begin with the normal state.
        Resource("LAYOUT", "TABS",
                 "<SOUI width='1000' height='400'><root colorBkgnd='#000000'>"
                 "<tarntabctrl name='tabs' pos='0,0,1000,400' tabAlign='bottom' tabHeight='100' cursel='-1'>" +
                     pages + "</tarntabctrl></root></SOUI>");
        Load();
        host = Show("LAYOUT:TABS");
        ASSERT_NE(host, nullptr);
        tabs = host->FindChildByName2<TarnTabCtrl>(L"tabs");
        ASSERT_NE(tabs, nullptr);
        // Both handlers write to one list, so the tests can check that a leave comes before the
        // hover that follows it.
        tabs->subscribeEvent(EventTabItemHover::EventID, SSubscriber([this](EventArgs* evt) {
                                 events.push_back("hover " + std::to_string(static_cast<EventTabItemHover*>(evt)->iHover));
                                 return true;
                             }));
        tabs->subscribeEvent(EventTabItemLeave::EventID, SSubscriber([this](EventArgs* evt) {
                                 events.push_back("leave " + std::to_string(static_cast<EventTabItemLeave*>(evt)->iLeave));
                                 return true;
                             }));
    }
    void TearDown() override
    {
        // tabs points into the host's window tree and is not valid after this; the host goes
        // before the base class takes down its part.
        host.reset();
        TarnKitTest::TearDown();
    }
    void KeepTabs(int count)
    {
        // Removal runs from the end, so the tabs that stay keep their indices. A count above the
        // present one changes nothing.
        while (tabs->GetItemCount() > count)
            tabs->RemoveItem(tabs->GetItemCount() - 1);
    }
    void Set(const wchar_t* name, const wchar_t* value) { tabs->SetAttribute(name, value, FALSE); }
    // Screen point of a point in the host's client area.
    POINT Screen(int x, int y) { return At(tabs, x, y); }

    std::unique_ptr<RecordingHost> host;
    TarnTabCtrl* tabs = nullptr;
    std::vector<std::string> events;
};

TEST_F(TabCtrlTest, ItemRectanglesFollowTheAlignmentRules)
{
    struct Case {
        const char* what;
        int tabs;
        const wchar_t* align;
        const wchar_t* alignExt;
        const wchar_t* width;
        const wchar_t* gap;
        int index;
        // Whether GetItemRect accepts the index. A tab that lies wholly outside the band still
        // exists, with an empty rectangle.
        bool exists;
        // Sharing 1000 among five gives 200 each, so tab 3 starts at 600 and the set width is
        // ignored. Three tabs of 100 with gaps of 10 take 320, so the group starts at 340 and tab
        // 1 at 450. From the start, tab 2 of width 150 begins at 2 x 160 = 320. At width 300, tab
        // 3 would span 900 to 1200 and is cut at 1000, and tab 4 starts past the end. On the left,
        // 400 / 4 gives 100 per tab.
        RECT expected;
    };
    // The title band is the bottom 100 pixels (300 to 400) of a 1000 x 400 control;
    // for the left alignment it is the left column as wide as a tab.
    const Case cases[] = {
        {"shared equally", 5, L"bottom", L"-1", L"100", L"0", 3, true, {600, 300, 800, 400}},
        {"centred group", 3, L"bottom", L"1", L"100", L"0", 0, true, {350, 300, 450, 400}},
        {"centred group, last", 3, L"bottom", L"1", L"100", L"0", 2, true, {550, 300, 650, 400}},
        {"centred group with gaps", 3, L"bottom", L"1", L"100", L"10", 1, true, {450, 300, 550, 400}},
        {"fixed from the start", 5, L"bottom", L"0", L"150", L"10", 2, true, {320, 300, 470, 400}},
        {"clipped at the band's end", 5, L"bottom", L"0", L"300", L"0", 3, true, {900, 300, 1000, 400}},
        {"wholly outside the band", 5, L"bottom", L"0", L"300", L"0", 4, true, {0, 0, 0, 0}},
        {"vertical, shared equally", 4, L"left", L"-1", L"120", L"0", 2, true, {0, 200, 120, 300}},
        {"past the last tab", 3, L"bottom", L"-1", L"100", L"0", 3, false, {}},
        {"negative index", 3, L"bottom", L"-1", L"100", L"0", -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeepTabs(5);
        // The cases share one control: after a case with three tabs, one that needs five inserts
        // two more here, and the KeepTabs below trims when there are too many.
        while (tabs->GetItemCount() < c.tabs) {
            SXmlDoc page;
            page.load_buffer("<page title='again'/>");
            tabs->InsertItem(page.root());
        }
        KeepTabs(c.tabs);
        Set(L"tabAlign", c.align);
        Set(L"tabAlignExt", c.alignExt);
        Set(L"tabWidth", c.width);
        Set(L"tabInterSize", c.gap);
        RECT rect{};
        ASSERT_EQ(tabs->GetItemRect(c.index, rect) != FALSE, c.exists);
        if (!c.exists)
            continue;
        // An empty rectangle may stand anywhere, so its coordinates are not compared.
        if (IsRectEmpty(&c.expected)) {
            EXPECT_TRUE(IsRectEmpty(&rect));
            continue;
        }
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

TEST_F(TabCtrlTest, HoverAndLeaveEventsFollowTheMouse)
{
    Set(L"tabAlignExt", L"-1");
    // Tabs 200 wide in the band 300..400.
    Headless().MouseMove(Screen(450, 350));
    PumpUntilIdle();
    Headless().MouseMove(Screen(460, 360));
    PumpUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"hover 2"})) << "moving within a tab raises nothing";
    Headless().MouseMove(Screen(650, 350));
    PumpUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"hover 2", "leave 2", "hover 3"}));
    events.clear();
    Headless().MouseMove(Screen(650, 100));
    PumpUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"leave 3"})) << "a point on no tab";
    events.clear();
    Headless().MouseMove(Screen(50, 350));
    PumpUntilIdle();
    // Sent directly because no position in the window stands for the mouse having left it; tab 0
    // must get its leave without another move.
    SendMessage(host->m_hWnd, WM_MOUSELEAVE, 0, 0);
    PumpUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"hover 0", "leave 0"})) << "the mouse leaving the window";
}

TEST_F(TabCtrlTest, IconsComeFromTheStateRunAndTitlesSitBelowTextY)
{
    // With n = 2 tabs the six icons form three runs of two: 0 and 1 normal, 2 and 3 hovered, 4 and
    // 5 selected. The image is the run times n plus the tab's index.
    KeepTabs(2);
    Set(L"tabAlignExt", L"-1");
    Set(L"iconSkin", L"icons");
    Set(L"icon-y", L"5");
    Set(L"text-y", L"60");
    Set(L"tab_show_name", L"1");
    // White in all three states lets the title be found whichever state the tab is in.
    Set(L"colorText", L"#FFFFFF");
    Set(L"colorTextHover", L"#FFFFFF");
    Set(L"colorTextPush", L"#FFFFFF");
    tabs->SetAttribute(L"align", L"center", FALSE);
    // Tab 0 is 0..500 wide; its icon is centred at x 250, from y 305 to 325.
    const auto iconColour = [&] {
        PumpUntilIdle();
        return Pixel(*host, 250, 315);
    };
    EXPECT_EQ(iconColour(), 0xFF0000) << "normal: image 0";
    Headless().MouseMove(Screen(250, 350));
    EXPECT_EQ(iconColour(), 0x0000FF) << "hovered: image n = 2";
    // The mouse leaves the tab first, so the colour read next comes from the selection and not
    // from hovering.
    Headless().MouseMove(Screen(250, 100));
    tabs->SetCurSel(0);
    EXPECT_EQ(iconColour(), 0x00FFFF) << "selected: image 2n = 4";
    EXPECT_EQ(Pixel(*host, 750, 315), 0x00FF00) << "tab 1 normal: image 1";

    // The count ignores the icon: Bright needs all three channels above 0xC0, and the selected
    // icon 0x00FFFF has no red. The title's row starts at 300 + 60 = 360.
    const auto whiteIn = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 200; x < 300; ++x)
                count += Bright(Pixel(*host, x, y)) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(whiteIn(326, 360), 0) << "nothing between the icon and the title's row";
    EXPECT_GT(whiteIn(360, 400), 0) << "the title below text-y";
    Screenshot(*host, "tarn-tabctrl.png");
}

TEST_F(TabCtrlTest, TheHoverAnimationStopsAfterItsLastChangeAlsoWhenTabsGrow)
{
    KeepTabs(2);
    Set(L"tabAlignExt", L"-1");
    Set(L"anihover", L"frames");
    // With two tabs of 500, x 750 is on tab 1.
    Headless().MouseMove(Screen(750, 350));
    PumpUntilIdle();
    ASSERT_TRUE(host->IsTimelineRunning());
    // Tabs grow while the animation runs.
    for (int i = 0; i < 3; ++i) {
        SXmlDoc page;
        page.load_buffer("<page title='more'/>");
        tabs->InsertItem(page.root());
    }
    // With five tabs x 750 now falls in tab 3, but the mouse has not moved, so tab 1 stays the
    // hovered one and runs to its end.
    Headless().AdvanceTime(SHostWnd::kTimelineInterval * 100);
    EXPECT_EQ(tabs->GetFrame(1), 3) << "the last frame of a four-frame skin";
    EXPECT_FALSE(host->IsTimelineRunning()) << "stopped after the last change";

    // Tabs are now 200 wide, so x 900 is tab 4: tab 1 runs back to frame 0 while tab 4 climbs to
    // 3, and the timeline must stop after both.
    Headless().MouseMove(Screen(900, 350));
    PumpUntilIdle();
    ASSERT_TRUE(host->IsTimelineRunning());
    Headless().AdvanceTime(SHostWnd::kTimelineInterval * 100);
    EXPECT_EQ(tabs->GetFrame(1), 0);
    EXPECT_EQ(tabs->GetFrame(4), 3);
    EXPECT_FALSE(host->IsTimelineRunning());
}

} // namespace
