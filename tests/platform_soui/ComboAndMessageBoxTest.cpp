// The combo view's drop list and the message-box dialog, by injected mouse input.
#include "platform_soui/KitTest.h"

#include "platform/soui/SComboView.h"
#include "platform/soui/SItemPanel.h"
#include "platform/soui/SMessageBoxImpl.h"
#include "platform/soui/STabCtrl.h"
#include "platform/soui/StockEvents.h"

namespace {

using namespace SOUI;

// Tests a combo's drop list and a message box with injected clicks. LanguageAdapter supplies the
// two rows of the list, and ComboTest registers both layouts before loading them. The combo test
// compares the host's recorded events with the selection and the text shown. The message-box test
// runs one Box per button set: the box notes its page and captions as it opens, the modal script
// clicks one button, and the returned result is compared.
class LanguageAdapter : public SAdapterBase {
public:
    int getCount() override { return 2; }
    void getView(int position, SItemPanel* item, SXmlNode xmlTemplate) override
    {
        // A panel that already has children keeps them and only gets new text; parsing the
        // template again would add a second set.
        if (item->GetChildrenCount() == 0)
            item->InitFromXml(xmlTemplate);
        if (SWindow* text = item->FindChildByID(2))
            text->SetWindowText(getItemDesc(position));
        item->subscribeEvent(EventItemPanelClick::EventID, SSubscriber([this](EventArgs*) {
                                 ++panelClicks;
                                 return true;
                             }));
    }
    // Each position other than 0 gives "english", which is enough because getCount limits the list
    // to 0 and 1.
    std::wstring getItemDesc(int position) override { return position == 0 ? L"chinese" : L"english"; }
    int panelClicks = 0;
};

class ComboTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        Resource("LAYOUT", "FORM",
                 "<SOUI width='300' height='200'><root>"
                 "<comboview name='cbx_lang' pos='10,10,210,40' dropHeight='200'>"
                 "<liststyle itemHeight='30'><template><text id='2' pos='5,0,-5,-0'/></template></liststyle>"
                 "</comboview></root></SOUI>");
        // The pages hold one, two and three buttons and reuse the same button names, so a button
        // has to be looked up inside its page. A tab height of 0 leaves no tab strip to click.
        Resource("LAYOUT", "XML_MESSAGEBOXWND",
                 "<SOUI width='400' height='200' trCtx='messagebox'><root>"
                 "<text name='msgtitle' pos='10,10,-10,40'/>"
                 "<text name='msgtext' pos='10,50,-10,120' align='center'/>"
                 "<tabctrl name='btnSwitch' pos='0,130,-0,-0' tabHeight='0'>"
                 "<page><imgbtn name='button1st' pos='|-50,10,|50,50'/></page>"
                 "<page><imgbtn name='button1st' pos='|-110,10,|-10,50'/>"
                 "<imgbtn name='button2nd' pos='|10,10,|110,50'/></page>"
                 "<page><imgbtn name='button1st' pos='|-160,10,|-60,50'/><imgbtn name='button2nd' pos='|-50,10,|50,50'/>"
                 "<imgbtn name='button3rd' pos='|60,10,|160,50'/></page>"
                 "</tabctrl></root></SOUI>");
        Load();
    }
};

TEST_F(ComboTest, ADropListChoiceFiresTheSelectionChangeAndGetCurSelFollows)
{
    auto host = Show("LAYOUT:FORM");
    ASSERT_NE(host, nullptr);
    auto* combo = host->FindChildByName2<SComboView>(L"cbx_lang");
    ASSERT_NE(combo, nullptr);
    auto adapter = std::make_shared<LanguageAdapter>();
    combo->GetListView()->SetAdapter(adapter);
    // The combo had no selection before, so this counts as a change and fires the first event.
    EXPECT_TRUE(combo->SetCurSel(0));
    ASSERT_EQ(host->events.size(), 1u) << "a selection by the program fires too";
    EXPECT_EQ(combo->GetWindowText(), L"chinese");

    Click(Center(combo));
    ASSERT_TRUE(combo->IsDropped());
    Screenshot(*host, "soui-combo.png");
    // The second item of the drop list, which opens below the combo.
    Click(At(combo, 40, 30 + 30 + 15));
    // The click was 30 + 30 + 15 = 75 below the combo's top: past the combo itself (30) and the
    // first row (30), in the middle of the second row.
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_EQ(adapter->panelClicks, 1);
    EXPECT_EQ(combo->GetCurSel(), 1);
    ASSERT_EQ(host->events.size(), 2u);
    // Entry 0 came from SetCurSel(0) above; this one comes from the click.
    EXPECT_EQ(host->events[1], (std::pair<int, std::wstring>{EventCBSelChange::EventID, L"cbx_lang"}));
    EXPECT_EQ(combo->GetWindowText(), L"english");
    // With two rows the last valid position is 1, so 2 is refused and the selection stays.
    // Selecting 1 again succeeds but fires nothing.
    EXPECT_FALSE(combo->SetCurSel(2));
    EXPECT_TRUE(combo->SetCurSel(1));
    EXPECT_EQ(host->events.size(), 2u) << "no event without a change";
}

class Box : public SMessageBoxImpl {
public:
    std::vector<std::wstring> shown;

protected:
    BOOL OnInitDialog() override
    {
        // The base call chooses the page and sets the captions, so it must run before they are
        // read.
        const BOOL done = SMessageBoxImpl::OnInitDialog();
        auto* pages = FindChildByName2<STabCtrl>(L"btnSwitch");
        page = pages->GetCurSel();
        // Names the current page lacks are skipped, so shown gets one to three captions, in button
        // order.
        for (const wchar_t* name : {L"button1st", L"button2nd", L"button3rd"}) {
            if (SWindow* button = pages->GetItem(page)->FindChildByName(name))
                shown.push_back(button->GetWindowText());
        }
        return done;
    }

public:
    // Stays at -1 until OnInitDialog has run, so a box that never opened cannot pass for page 0.
    int page = -1;
};

TEST_F(ComboTest, TheMessageBoxShowsTheTypesButtonsAndReturnsTheOnePressed)
{
    struct Case {
        UINT type;
        int page;
        std::vector<std::wstring> buttons;
        const wchar_t* press;
        int result;
    };
    // The page index is the number of buttons less one: MB_OK uses page 0, MB_YESNOCANCEL page 2.
    // The icon flag in the last case must not affect that choice.
    const std::vector<Case> cases = {
        {MB_OK, 0, {L"ok"}, L"button1st", IDOK},
        {MB_OKCANCEL, 1, {L"ok", L"cancel"}, L"button2nd", IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONWARNING, 2, {L"yes", L"no", L"cancel"}, L"button2nd", IDNO},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.type);
        Box box;
        int idles = 0;
        // There is no action at the start of the loop; the click waits for the first idle call,
        // when the box is up. The idle callback returns false on its 50th call, so a click that
        // closes nothing ends the loop instead of hanging the test.
        Headless().SetModalScript({nullptr, [&](HWND) {
                                       if (idles++ == 0) {
                                           auto* pages = box.FindChildByName2<STabCtrl>(L"btnSwitch");
                                           // The search starts at the current page, since
                                           // button1st exists on all three.
                                           const POINT point = Center(pages->GetItem(pages->GetCurSel())->FindChildByName(expected.press));
                                           Headless().MouseMove(point);
                                           Headless().Click(point);
                                       }
                                       return idles < 50;
                                   }});
        EXPECT_EQ(box.MessageBox(nullptr, L"Are you sure?", L"", expected.type), expected.result);
        EXPECT_EQ(box.page, expected.page);
        EXPECT_EQ(box.shown, expected.buttons);
    }
}

} // namespace
