// The image-list skin, the radio boxes, the toolbox, the console's reserved area
// and the class test of Tarn's tags.
#include "tarn_controls/TarnKitTest.h"

#include "platform/soui/SSkinPool.h"
#include "tarn/QSSkinImgList.h"
#include "tarn/SLumora.h"
#include "tarn/SRadioEx.h"
#include "tarn/SToolbox.h"
#include "tarn/TarnTabCtrl.h"

#include <cairo.h>

#include <filesystem>

namespace {

using namespace SOUI;

class SkinAndControlsTest : public TarnKitTest {
protected:
    void SetUp() override
    {
        TarnKitTest::SetUp();
        for (int i = 0; i < 7; ++i)
            Picture("list/" + std::to_string(i) + ".png", 10, {0x000010u * static_cast<uint32_t>(i + 1)});
        // Pictures 0 to 4 and 6 remain, so loading the folder must end at five states; 6.png shows
        // that nothing after the gap is taken up.
        std::filesystem::remove(std::filesystem::path(folder) / "uires/list/5.png");
        // Five cells of 20 x 20 side by side make a picture of 100 x 20, the size the src cases
        // divide by their state count.
        Picture("img/strip.png", 20, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x404040});
        Picture("img/icon.png", 16, {0x00FF00});
        Picture("img/button.png", 40, {0x202020, 0x303030, 0x404040, 0x505050});
        Index("IMGX", "STRIP", "img/strip.png");
        Index("IMGX", "ICON", "img/icon.png");
        for (int i = 0; i < 30; ++i)
            Index("IMGX", "L" + std::to_string(i), "list/0.png");
        Resource("UIDEF", "XML_INIT",
                 "<uidef><skin>"
                 "<imgframe name='icon' src='IMGX:ICON'/>"
                 "<imgframe name='button' src='file:" + folder + "/uires/img/button.png' states='4'/>"
                 "</skin></uidef>");
        Resource("LAYOUT", "FORM",
                 "<SOUI width='400' height='300'><root colorBkgnd='#102030'>"
                 "<radioex name='radio' pos='10,10,110,50'><text name='inner' pos='0,0,-0,-0'/></radioex>"
                 "<toolbox name='tool' pos='150,10,250,110' icon='icon' text='Tool' colorText='#FFFFFF'/>"
                 "<lumora name='lumora_handle' pos='10,150,390,290'/>"
                 "<tarntabctrl name='tabs' pos='300,10,390,100'/>"
                 "</root></SOUI>");
        Load();
    }

    std::unique_ptr<QSSkinImgList> Skin() { return std::make_unique<QSSkinImgList>(); }
};

TEST_F(SkinAndControlsTest, ImageListAttributesSetStatesAndSizesOrFailUnchanged)
{
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "IMGX:L" + std::to_string(i) + ";";
    const std::wstring path = Utf8BytesToWide(folder + "/uires/list");
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, std::wstring>> attributes;
        // The result of the last attribute alone; the loop overwrites the earlier ones.
        HRESULT lastResult;
        int states;
        SIZE size;
    };
    // With imglist the states are the names that loaded and the size is that of the first picture:
    // STRIP and ICON give two states of 100 x 20. With src the one picture is divided: 100 / 5
    // gives 20 x 20, while the vertical skin keeps the width of 100 and has its height from
    // size-y. After a failed mask the states and size set before it must still stand.
    const std::vector<Case> cases = {
        {"a trailing ';' and empty items", {{L"imglist", L"IMGX:STRIP;;IMGX:ICON;"}}, S_OK, 2, {100, 20}},
        {"names that do not load are skipped", {{L"imglist", L"IMGX:NONE;IMGX:ICON"}}, S_OK, 1, {16, 16}},
        {"thirty names", {{L"imglist", Utf8BytesToWide(thirty)}}, S_OK, 30, {10, 10}},
        {"a folder up to its first gap", {{L"imgpath", path}}, S_OK, 5, {10, 10}},
        {"size-y on a vertical skin",
         {{L"src", L"IMGX:STRIP"}, {L"vertical", L"1"}, {L"states", L"5"}, {L"size-y", L"20"}},
         S_OK,
         5,
         {100, 20}},
        {"a state size derived from the count", {{L"src", L"IMGX:STRIP"}, {L"states", L"5"}}, S_OK, 5, {20, 20}},
        {"a mask that does not load", {{L"src", L"IMGX:STRIP"}, {L"states", L"5"}, {L"mask", L"IMGX:NONE"}}, E_FAIL, 5,
         {20, 20}},
        {"an offset that is not two numbers", {{L"offset", L"1,x"}}, E_FAIL, 1, {0, 0}},
        {"an offset with more than two", {{L"offset", L"0.5,0.5,1"}}, E_FAIL, 1, {0, 0}},
        {"an offset of two numbers", {{L"offset", L"0.5,0.25"}}, S_OK, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new skin per case, so no attribute carries over to the next one.
        auto skin = Skin();
        HRESULT result = S_OK;
        for (const auto& [name, value] : c.attributes)
            result = skin->SetAttribute(name, value, TRUE);
        EXPECT_EQ(result, c.lastResult);
        EXPECT_EQ(skin->GetStates(), c.states);
        EXPECT_EQ(skin->GetSkinSize().cx, c.size.cx);
        EXPECT_EQ(skin->GetSkinSize().cy, c.size.cy);
    }
}

TEST_F(SkinAndControlsTest, AMaskMakesItsTransparentPixelsTransparent)
{
    // The mask: the left half opaque, the right half transparent.
    auto mask = SBitmap::Create(20, 20);
    uint32_t* bits = mask->GetPixelBits();
    for (int y = 0; y < 20; ++y) {
        // Stride is in bytes and a pixel takes four, hence the division. The loop stops at x = 10
        // and leaves the right half as Create made it.
        for (int x = 0; x < 10; ++x)
            bits[y * mask->Stride() / 4 + x] = 0xFFFFFFFF;
    }
    // The pixels were written directly, so cairo has to be told before it reads the surface for
    // the PNG.
    mask->MarkDirty();
    cairo_surface_write_to_png(mask->Cairo(), (folder + "/uires/img/mask.png").c_str());

    Resource("LAYOUT", "MASKED",
             "<SOUI width='100' height='100'><root colorBkgnd='#000000'>"
             "<img name='picture' pos='10,10,30,30' skin='masked'/></root></SOUI>");
    Load();
    auto skin = std::make_unique<QSSkinImgList>();
    // This name is what skin='masked' in the layout looks up, so the skin must be in the pool
    // before Show.
    skin->SetAttribute(L"name", L"masked", TRUE);
    skin->SetAttribute(L"src", L"IMGX:STRIP", TRUE);
    skin->SetAttribute(L"states", L"5", TRUE);
    ASSERT_EQ(skin->SetAttribute(L"mask", Utf8BytesToWide("file:" + folder + "/uires/img/mask.png"), TRUE), S_OK);
    app->GetSkinPool().AddSkin(std::move(skin));
    auto host = Show("LAYOUT:MASKED");
    ASSERT_NE(host, nullptr);
    // The picture starts at x = 10: x 15 is column 5 of the mask and x 25 is column 15, either
    // side of its edge at column 10. The first state of the strip is red.
    EXPECT_EQ(Pixel(*host, 15, 20), 0xFF0000) << "opaque in the mask: the state's own pixel";
    EXPECT_EQ(Pixel(*host, 25, 20), 0x000000) << "transparent in the mask: the background shows";
}

TEST_F(SkinAndControlsTest, ControlsDrawAndAnswerTheClassTest)
{
    auto host = Show("LAYOUT:FORM");
    ASSERT_NE(host, nullptr);
    auto* radio = host->FindChildByName2<SRadioEx>(L"radio");
    ASSERT_NE(radio, nullptr);
    EXPECT_NE(host->FindChildByName2<SRadioBox2>(L"radio"), nullptr) << "an SRadioEx is also a radio2";
    EXPECT_NE(host->FindChildByName2<SRadioBox>(L"radio"), nullptr);
    EXPECT_NE(host->FindChildByName2<STabCtrl>(L"tabs"), nullptr) << "a TarnTabCtrl is also a tab control";
    // A name that matches with the wrong class must give null, not a pointer cast to SToolbox.
    EXPECT_EQ(host->FindChildByName2<SToolbox>(L"radio"), nullptr);

    SWindow* inner = host->FindChildByName(L"inner");
    ASSERT_NE(inner, nullptr);
    // The first argument adds state bits and the second removes them. The mask 7 limits the
    // comparison to the hover, push and check bits, which the child takes over from the radio box.
    radio->ModifyState(WndState_Hover, 0, true);
    EXPECT_EQ(inner->GetState() & 7u, WndState_Hover);
    radio->ModifyState(WndState_Check | WndState_PushDown, WndState_Hover, true);
    EXPECT_EQ(inner->GetState() & 7u, WndState_Check | WndState_PushDown);
    radio->ModifyState(0, WndState_Check | WndState_PushDown, true);
    EXPECT_EQ(inner->GetState() & 7u, 0u) << "state 0 clears the three bits";

    PumpUntilIdle();
    Screenshot(*host, "tarn-controls.png");
    // The toolbox: 100 x 100 at (150, 10), centre (200, 60); the 16 x 16 icon is
    // centred and 8 higher: (192, 44) to (208, 60).
    EXPECT_EQ(Pixel(*host, 200, 50), 0x00FF00);
    // (155, 15) lies near the button's corner, away from icon and text, so the check needs no
    // fixed colour for the button.
    EXPECT_EQ(Pixel(*host, 200, 62), Pixel(*host, 155, 15)) << "below the icon, above the text: the button";
    // Glyph shapes depend on the font, so bright pixels are counted in a box around the text's
    // row, y 78, instead of testing one point.
    int white = 0;
    for (int y = 70; y < 90; ++y) {
        for (int x = 170; x < 230; ++x)
            white += Bright(Pixel(*host, x, y)) ? 1 : 0;
    }
    EXPECT_GT(white, 0) << "the text 18 below the centre";
    EXPECT_EQ(Pixel(*host, 200, 200), 0x102030) << "the reserved area draws nothing";
}

} // namespace
