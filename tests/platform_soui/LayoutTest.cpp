// Layouts: the tree and rectangles a layout builds, object factories by tag, typed
// lookup and attributes at load and at run time.
#include "platform_soui/KitTest.h"

#include "platform/base/CodePage.h"

#include "platform/soui/SImageWnd.h"
#include "platform/soui/SStatic.h"

namespace {

using namespace SOUI;

// SetUp only writes the resources; it does not load them. A test that shows the form therefore
// calls Load first and then Show, and the factory test, which needs no resource, calls neither.
class LayoutTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Three colours match the three states of test.skin, so one state is a 30 x 30 cell. 'pic'
        // has only a left top corner in its pos and takes this size from its skin: 0,240 becomes
        // 0,240 - 30,270.
        Picture("img/cell.png", 30, {0xFF0000, 0x00FF00, 0x0000FF});
        Resource("UIDEF", "XML_INIT",
                 "<uidef><font face='Noto Sans' size='14'/>"
                 "<string><greeting value='hello'/></string>"
                 "<skin><testskin name='test.skin' src='IMGX:CELL' states='3'/></skin>"
                 "<style><class name='cls_wide' pos='0,0,-0,-0' colorText='#102030'/></style></uidef>");
        Index("IMGX", "CELL", "img/cell.png");
        // The included part is placed in the including layout's root, not in a space of its own:
        // 'box' runs from 200,60 to 400 - 0, 300 - 60, that is 400,240. 'label' is then measured
        // inside 'box', giving 205,65 - 395,235.
        Resource("LAYOUT", "PART",
                 "<include><window name='box' pos='200,60,-0,-60'>"
                 "<text name='label' pos='5,5,-5,-5' text='@string/greeting'/></window></include>");
        // A plain number counts from the parent's near edge and a negative one from its far edge,
        // so 'far' starts at 400 - 110 = 290. '[' counts from the right edge of the previous
        // sibling: 'abs' ends at 110, so 'after' spans 115 to 215. '|' counts from the parent's
        // centre at 200,150. This makes 'after' depend on its place in the layout; a window put
        // between it and 'abs' would move it.
        Resource("LAYOUT", "FORM",
                 "<SOUI width='400' height='300' trCtx='form'><root>"
                 "<testwnd name='abs' pos='10,20,110,60' flavour='load'/>"
                 "<testwnd name='after' id='0x20' pos='[5,20,[105,60'/>"
                 "<window name='centre' pos='|-50,|-20,|50,|20' bogus='ignored'/>"
                 "<window name='far' pos='-110,-50,-10,-10'/>"
                 "<window name='hexsize' pos='0x10,100' size='0x20,30'/>"
                 "<include src='LAYOUT:PART'/>"
                 "<img name='pic' pos='0,240' skin='test.skin'/>"
                 "<text name='styled' class='cls_wide' visible='0'/>"
                 "</root></SOUI>");
    }
};

// Show builds the whole form once and the checks read it without changing it, so a wrong rectangle
// here points at the pos parser or the layout, not at an earlier step.
TEST_F(LayoutTest, TheLayoutBuildsTheTreeAndTheRectanglesOfEveryPosForm)
{
    Load();
    // 'abs' and 'far' carry no id in the layout, so the searches for 65536 and 65537 below depend
    // on this table. Names and ids pair up by index and the count passed must fit both arrays.
    // 'after' has an id of its own, 0x20, and is not listed.
    const wchar_t* const names[] = {L"_name_start", L"abs", L"far"};
    const int ids[] = {65535, 65536, 65537};
    app->InitXmlNamedID(names, ids, 3);
    auto host = Show("LAYOUT:FORM");
    ASSERT_NE(host, nullptr);

    struct Case {
        const wchar_t* name;
        RECT rect;
    };
    // 'hexsize' takes its corner from pos and its extent from size: 0x10 is 16 and 0x20 is 32, so
    // it spans 16 to 48 across and 100 to 130 down. 'styled' has no pos itself; its style class
    // gives 0,0,-0,-0, where -0 means the far edge, hence the full 400 x 300.
    const Case cases[] = {
        {L"abs", {10, 20, 110, 60}},      {L"after", {115, 20, 215, 60}},   {L"centre", {150, 130, 250, 170}},
        {L"far", {290, 250, 390, 290}},   {L"hexsize", {16, 100, 48, 130}}, {L"box", {200, 60, 400, 240}},
        {L"label", {205, 65, 395, 235}},  {L"pic", {0, 240, 30, 270}},      {L"styled", {0, 0, 400, 300}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(std::string(WideToUtf8Bytes(expected.name)));
        SWindow* window = host->FindChildByName(expected.name);
        // A fatal assertion ends the whole test, so a missing window is not dereferenced below and
        // the cases after it are not run.
        ASSERT_NE(window, nullptr);
        const RECT rect = window->GetWindowRect();
        EXPECT_EQ(rect.left, expected.rect.left);
        EXPECT_EQ(rect.top, expected.rect.top);
        EXPECT_EQ(rect.right, expected.rect.right);
        EXPECT_EQ(rect.bottom, expected.rect.bottom);
    }
    EXPECT_EQ(host->FindChildByName(L"label")->GetParent(), host->FindChildByName(L"box"));
    EXPECT_EQ(host->FindChildByName(L"label")->GetWindowText(), L"hello") << "a string reference";
    EXPECT_EQ(host->FindChildByID(65536), host->FindChildByName(L"abs")) << "a named id";
    EXPECT_EQ(host->FindChildByID(65537), host->FindChildByName(L"far"));
    EXPECT_EQ(host->FindChildByID(0x20), host->FindChildByName(L"after"));
    // A hidden window still takes part in the layout: its rectangle was checked above.
    EXPECT_FALSE(host->FindChildByName(L"styled")->IsVisible());
    // The colour comes from the style class, since the element sets no colorText. The text is in
    // red, green, blue order, while RGB packs red into the lowest byte.
    EXPECT_EQ(host->FindChildByName(L"styled")->GetStyle().GetTextColor(0), RGB(0x10, 0x20, 0x30));
    EXPECT_TRUE(host->FindChildByName(L"abs")->IsClass(L"testwnd"));
    EXPECT_EQ(host->GetTranslatorContext(), L"form");
    EXPECT_EQ(host->FindChildByName(L"abs")->GetNextSibling(), host->FindChildByName(L"after"));
    EXPECT_EQ(host->FindChildByName(L"after")->GetPrevSibling(), host->FindChildByName(L"abs"));
    // A control has no native window of its own, so the handle it reports is the host's, even from
    // inside the included part.
    EXPECT_EQ(host->FindChildByName(L"label")->GetHostHwnd(), host->m_hWnd);
}

TEST_F(LayoutTest, ASecondRegistrationOfATagLeavesTheFirst)
{
    EXPECT_FALSE(app->RegisterWindowClass<TestWnd>());
    // This factory would make a static text under the same tag. The class name checked on the
    // object made below shows whether the refusal also left the earlier factory in place.
    EXPECT_FALSE(app->RegisterWindowFactory(L"testwnd", [] { return new SStatic(); }));
    // The factory hands over a plain pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<SWindow> made(app->CreateWindowByName(L"testwnd"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetObjectClass(), L"testwnd");
    // An unknown tag gives null, not a plain window in its place.
    EXPECT_EQ(app->CreateWindowByName(L"nosuchtag"), nullptr);

    std::unique_ptr<SSkinObjBase> skin(app->CreateSkinByName(L"testskin"));
    ASSERT_NE(skin, nullptr);
    // IsClass accepts the object's own tag and those of its bases, here testskin, imgframe and
    // skinobj. A lookup for a base type relies on this.
    EXPECT_TRUE(skin->IsClass(L"testskin"));
    EXPECT_TRUE(skin->IsClass(L"imgframe")) << "the base's tag answers too";
    EXPECT_TRUE(skin->IsClass(L"skinobj"));
    EXPECT_FALSE(skin->IsClass(L"window"));
}

TEST_F(LayoutTest, AWrongClassLookupGivesNullAndOneLogLine)
{
    Load();
    auto host = Show("LAYOUT:FORM");
    ASSERT_NE(host, nullptr);
    // Counted after Show, so that lines logged while the layout was built stay out of the sums.
    const size_t before = LogLines().size();
    EXPECT_EQ(host->FindChildByName2<TestWnd>(L"label"), nullptr);
    EXPECT_EQ(LogLines().size(), before + 1);
    EXPECT_NE(LogLines().back().find("label"), std::string::npos);
    // A name that does not exist is logged like a name of the wrong type, which brings the count
    // to two. The successful lookups after it must add nothing.
    EXPECT_EQ(host->FindChildByName2<SStatic>(L"missing"), nullptr);
    EXPECT_EQ(LogLines().size(), before + 2);
    EXPECT_NE(host->FindChildByName2<SStatic>(L"label"), nullptr);
    EXPECT_NE(host->FindChildByName2<SWindow>(L"label"), nullptr) << "a base class finds it too";
    EXPECT_EQ(LogLines().size(), before + 2);
}

// The last argument of SetAttribute is FALSE for a change at run time. S_FALSE is still a success
// code, so SUCCEEDED accepts both answers; code that must tell load from run time has to compare
// the exact value.
TEST_F(LayoutTest, AnAttributeIsTakenWithSOkAtLoadAndSFalseAtRunTime)
{
    Load();
    auto host = Show("LAYOUT:FORM");
    ASSERT_NE(host, nullptr);
    auto* abs = host->FindChildByName2<TestWnd>(L"abs");
    ASSERT_NE(abs, nullptr);
    EXPECT_EQ(abs->results[L"flavour"], S_OK);
    EXPECT_EQ(abs->flavour, L"load");
    EXPECT_EQ(abs->SetAttribute(L"flavour", L"run", FALSE), S_FALSE);
    EXPECT_EQ(abs->flavour, L"run");
    EXPECT_EQ(abs->SetAttribute(L"pos", L"1,2,3,4", FALSE), S_FALSE);
    // 'abs' lies directly in the root, whose corner is 0,0, so the new right edge is the third
    // number itself.
    EXPECT_EQ(abs->GetWindowRect().right, 3) << "a new pos lays the window out again";
    // A pos that cannot be parsed and an attribute nobody knows both give E_FAIL, which keeps them
    // apart from an accepted value.
    EXPECT_EQ(abs->SetAttribute(L"pos", L"1,x", FALSE), E_FAIL);
    EXPECT_EQ(abs->SetAttribute(L"no-such-attribute", L"1", FALSE), E_FAIL);
}

} // namespace
