// The page as the host gets it: a child at the host's rectangle whose chooser,
// wall host and strip take their places on the common desktop shapes, and whose
// boxes scale with it.
#include "StartupFixture.h"

#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/settings/PresetImplDlg.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/CustomizeLayoutDlg.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/WndStatic.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The start-up tests need no settle pause after a connect.
const bool kSkipSettlePauses = (StartupFixture::skipSettlePauses = true);

void ExpectRect(const RECT& actual, const RECT& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

using MainWindow = StartupFixture;

TEST_F(MainWindow, InitLumoraGivesAVisibleChildWithItsPanesPlacedOnAFullHdDesktop)
{
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    const HWND page = Lumora()->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(page));
    EXPECT_EQ(GetParent(page), host);
    EXPECT_TRUE(GetWindowLong(page, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(GetWindowLong(page, GWL_STYLE) & WS_POPUP);
    EXPECT_TRUE(IsWindowVisible(page));
    ExpectRect(RectInHost(page), {0, 0, 1920, 1080});

    // The function row (121 high) stands under the strip, inside the page; the walls above
    // both. Back, shown in every view, keeps the chooser's top-left corner: the chooser
    // starts under it.
    ExpectRect(RectInHost(Lumora()->BackButton.GetSafeHwnd()), {30, 20, 102, 92});
    EXPECT_TRUE(Lumora()->BackButton.IsWindowVisible());
    ExpectRect(RectInHost(Lumora()->MonitorChooser.GetSafeHwnd()), {27, 92, 302, 737});
    EXPECT_FALSE(Lumora()->MonitorChooser.IsWindowVisible());
    ExpectRect(RectInHost(Lumora()->WallHost.GetSafeHwnd()), {327, 25, 1892, 737});
    ExpectRect(RectInHost(Lumora()->TxStrip.GetSafeHwnd()), {167, 762, 1753, 959});

    // The connection runs; the page shows its status once it is there.
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->GetConnectState() == 1 && Lumora()->Connecting == 0; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0; }, 5000));
    PumpUntilIdle();
    // The status shows above the wall host.
    const RECT status = Lumora()->StatusTextRect();
    bool drawn = false;
    for (int y = status.top; y < status.bottom && !drawn; ++y)
        for (int x = status.left; x < status.right && !drawn; ++x)
            drawn = HeadlessBackend::Current()->PixelAt(page, x, y) != 0x050E1D;
    EXPECT_TRUE(drawn);
    // The picture shows the start-up once the zone's displays are in.
    ShowFirstDisplay();
    ASSERT_FALSE(Lumora()->MonitorChooser.List.Items.empty());
    ASSERT_FALSE(Lumora()->WallHost.Panes.empty());
    const std::string folder = std::string(CORVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(HeadlessBackend::Current()->SaveWindowPng(page, folder + "/main-window-startup.png"));
}

TEST_F(MainWindow, OnADesktopThatIsNotSixteenByNineTheStripKeepsTheSmallerFactor)
{
    HeadlessBackend::Current()->SetDesktopSize({1920, 1200});
    Start();
    InitLumora(0, 0, 1920, 1200, true, host);
    ASSERT_NE(Lumora(), nullptr);
    const RECT strip = RectInHost(Lumora()->TxStrip.GetSafeHwnd());
    // The width's factor, 1.0, is the smaller one: the strip is the 1920 x 1080 one,
    // the desktop's extra height goes to the walls.
    EXPECT_EQ(strip.left, 167);
    EXPECT_EQ(strip.right, 1920 - 167);
    EXPECT_EQ(strip.bottom - strip.top, 197);
    EXPECT_EQ(strip.bottom, 1200 - 121);
    const RECT back = RectInHost(Lumora()->BackButton.GetSafeHwnd());
    const RECT chooser = RectInHost(Lumora()->MonitorChooser.GetSafeHwnd());
    EXPECT_EQ(chooser.top, back.bottom) << "the chooser starts under Back";
    EXPECT_EQ(chooser.bottom, RectInHost(Lumora()->WallHost.GetSafeHwnd()).bottom);
}

// One desktop shape: the desktop, the page the host gives the console on it, and
// the size that names the screenshots drawn on it (none when null).
struct DesktopShape {
    const char* name;
    SIZE desktop;
    SIZE page;
    const char* screenshot;
};

// The page's ground, under the tiles' names too; the boxes' ground.
constexpr long kPageGround = 0x050E1D;
constexpr long kBoxGround = 0x0F2039;
// The custom layout dialog's name box ground.
constexpr long kNameGround = 0xF0F0F0;

// The largest difference of one colour channel.
int ChannelGap(long a, long b)
{
    int gap = 0;
    for (const int shift : {0, 8, 16})
        gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return gap;
}

// The bounds of the pixels of `area` (window coordinates) that `wanted` picks; empty
// when none does.
template <typename Pick>
CRect PixelBounds(HWND window, const CRect& area, Pick wanted)
{
    CRect bounds(area.right, area.bottom, area.left, area.top);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (!wanted(HeadlessBackend::Current()->PixelAt(window, x, y)))
                continue;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    return bounds.left < bounds.right ? bounds : CRect();
}

// A child's rectangle in its top-level window's coordinates.
CRect InWindow(HWND window, HWND child)
{
    CRect rect;
    ::GetWindowRect(child, &rect);
    CRect outer;
    ::GetWindowRect(window, &outer);
    rect.OffsetRect(-outer.left, -outer.top);
    return rect;
}

// Each shown button of the box draws its picture over its whole rectangle, inside the
// box, and its white label in the middle of that picture.
void ExpectLabelsCentred(HWND box, std::initializer_list<int> ids)
{
    CRect client;
    ::GetClientRect(box, &client);
    for (const int id : ids) {
        SCOPED_TRACE(id);
        const HWND button = ::GetDlgItem(box, id);
        if (!::IsWindowVisible(button))
            continue;
        const CRect rect = InWindow(box, button);
        CRect inside;
        ::IntersectRect(&inside, &rect, &client);
        EXPECT_TRUE(inside == rect) << "a button outside its box";
        EXPECT_EQ(HeadlessBackend::Current()->PixelAt(box, rect.left, rect.top), kBoxGround)
            << "the box's ground shows past the picture's rounded corner";
        const CRect face = PixelBounds(box, rect, [](long pixel) { return pixel >= 0 && pixel != kBoxGround; });
        const CRect label = PixelBounds(box, rect, [](long pixel) { return pixel >= 0 && (pixel >> 16) > 100; });
        ASSERT_FALSE(label.IsRectEmpty()) << "no label";
        EXPECT_LE(std::abs(face.Width() - rect.Width()), 2) << "the picture fills " << face.Width() << " of "
                                                             << rect.Width();
        EXPECT_LE(std::abs(face.Height() - rect.Height()), 2)
            << "the picture fills " << face.Height() << " of " << rect.Height();
        const CPoint faceCentre = face.CenterPoint();
        const CPoint labelCentre = label.CenterPoint();
        EXPECT_LE(std::abs(labelCentre.x - faceCentre.x), std::max(2, face.Width() / 40))
            << "label (" << label.left << ", " << label.top << ", " << label.right << ", " << label.bottom
            << ") in (" << face.left << ", " << face.top << ", " << face.right << ", " << face.bottom << ")";
        EXPECT_LE(std::abs(labelCentre.y - faceCentre.y), std::max(2, face.Height() / 10))
            << "label (" << label.left << ", " << label.top << ", " << label.right << ", " << label.bottom
            << ") in (" << face.left << ", " << face.top << ", " << face.right << ", " << face.bottom << ")";
    }
}

// Shows the box modally, runs `opened` when it opens, checks its labels (and
// `painted`, when given) once it has painted, saves its picture and closes it with
// `closeId`.
void CheckBox(CDialog& box, std::initializer_list<int> ids, int closeId, const std::string& screenshot,
              std::function<void(HWND)> opened = nullptr, std::function<void(HWND)> painted = nullptr)
{
    HeadlessBackend& headless = *HeadlessBackend::Current();
    bool checked = false;
    headless.SetModalScript({opened, [&](HWND window) {
                                 if (checked)
                                     return true;
                                 checked = true;
                                 ExpectLabelsCentred(window, ids);
                                 if (painted)
                                     painted(window);
                                 if (!screenshot.empty()) {
                                     EXPECT_TRUE(headless.SaveWindowPng(window, std::string(CORVANE_SCREENSHOT_DIR) +
                                                                                    "/" + screenshot));
                                 }
                                 ::PostMessage(window, WM_COMMAND, MAKEWPARAM(closeId, BN_CLICKED),
                                               reinterpret_cast<LPARAM>(::GetDlgItem(window, closeId)));
                                 return true;
                             }});
    box.DoModal();
    headless.SetModalScript({});
    EXPECT_TRUE(checked) << "the box never showed";
}

// The custom layout dialog's name box lies inside it, its prompt whole above the name
// box, and the name whole inside the box, both in fonts as large for the dialog as
// on a full HD desktop.
void ExpectPromptAndNameWhole(HWND dialog)
{
    CRect client;
    ::GetClientRect(dialog, &client);
    const CRect nameBox = InWindow(dialog, ::GetDlgItem(dialog, CCustomizeLayoutDlg::kNameBoxId));
    CRect inside;
    ::IntersectRect(&inside, &nameBox, &client);
    EXPECT_TRUE(inside == nameBox) << "the name box outside the dialog";

    const CRect above(client.left, client.top, client.right, nameBox.top);
    const CRect prompt =
        PixelBounds(dialog, above, [](long pixel) { return pixel >= 0 && ChannelGap(pixel, kBoxGround) > 60; });
    ASSERT_FALSE(prompt.IsRectEmpty()) << "no prompt";
    EXPECT_GT(prompt.left, client.left) << "the prompt is cut at the left";
    EXPECT_LT(prompt.right, client.right) << "the prompt is cut at the right";
    EXPECT_LT(prompt.bottom, nameBox.top) << "the prompt runs into the name box";
    EXPECT_NEAR(static_cast<double>(prompt.Height()) / client.Height(), 0.055, 0.015)
        << "the prompt is " << prompt.Height() << " high in a dialog " << client.Height() << " high";

    const CRect name =
        PixelBounds(dialog, nameBox, [](long pixel) { return pixel >= 0 && ChannelGap(pixel, kNameGround) > 60; });
    ASSERT_FALSE(name.IsRectEmpty()) << "no name shown";
    EXPECT_GT(name.top, nameBox.top) << "the name is cut at the top";
    EXPECT_LT(name.bottom, nameBox.bottom) << "the name is cut at the bottom";
    EXPECT_NEAR(static_cast<double>(name.Height()) / nameBox.Height(), 0.4, 0.1)
        << "the name is " << name.Height() << " high in a box " << nameBox.Height() << " high";
}

void PrintTo(const DesktopShape& shape, std::ostream* out)
{
    *out << shape.name;
}

class MainWindowOnDesktop : public StartupFixture, public ::testing::WithParamInterface<DesktopShape> {
protected:
    // The page's child rectangle, in screen coordinates.
    static CRect OnScreen(const CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        return rect;
    }
    // A shown window lies wholly inside `outer`.
    static void ExpectInside(const CWnd& window, const CRect& outer, const char* what)
    {
        if (window.GetSafeHwnd() == nullptr || !window.IsWindowVisible())
            return;
        const CRect rect = OnScreen(window);
        CRect inside;
        IntersectRect(&inside, &rect, &outer);
        EXPECT_TRUE(EqualRect(&inside, &rect) != FALSE)
            << what << " (" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
            << ") is cut by (" << outer.left << ", " << outer.top << ", " << outer.right << ", " << outer.bottom << ")";
    }
};

TEST_P(MainWindowOnDesktop, EveryControlFitsTheTilesKeepTheirPicturesShapeAndTheArrowsShowWhenTheyRunOver)
{
    const DesktopShape& shape = GetParam();
    HeadlessBackend::Current()->SetDesktopSize(shape.desktop);
    Start();
    InitLumora(0, 0, shape.page.cx, shape.page.cy, true, host);
    ASSERT_NE(Lumora(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; }, 10000));
    // The first display shows with its side panel.
    ShowFirstDisplay();
    CLumoraDlg& main = *Lumora();
    ASSERT_FALSE(main.MonitorChooser.List.Items.empty());
    ASSERT_FALSE(main.WallHost.Panes.empty());
    ASSERT_FALSE(main.WallHost.Panels.empty());

    CRect page;
    main.GetClientRect(&page);
    main.ClientToScreen(&page);
    for (const int id : {IDC_LUMORA_BACK, IDC_LUMORA_LOGO, IDC_LUMORA_SETTING, IDC_LUMORA_MIN, IDC_LUMORA_CLOSE,
                         IDC_LUMORA_TVWALL_LEFT, IDC_LUMORA_TVWALL_RIGHT, IDC_LUMORA_VIDEOLIST_LEFT,
                         IDC_LUMORA_VIDEOLIST_RIGHT, IDC_LUMORA_ALL, IDC_LUMORA_ENVIRO_CALL, IDC_LUMORA_TX_FULLSCREEN,
                         IDC_LUMORA_POWER_OFF, IDC_LUMORA_POWER_ON, IDC_LUMORA_PRESET3, IDC_LUMORA_PRESET2,
                         IDC_LUMORA_PRESET1, IDC_LUMORA_PRESET}) {
        SCOPED_TRACE(id);
        ExpectInside(*main.GetDlgItem(id), page, "a button");
    }
    ExpectInside(main.TxStrip, page, "the strip");
    ExpectInside(main.MonitorChooser, page, "the chooser");
    ExpectInside(main.WallHost, page, "the wall host");
    const CRect chooser = OnScreen(main.MonitorChooser);
    ExpectInside(main.MonitorChooser.UpButton, chooser, "the chooser's Up");
    ExpectInside(main.MonitorChooser.DownButton, chooser, "the chooser's Down");
    // The host pages its panes and panels: those of the shown page stand in it.
    const CRect host = OnScreen(main.WallHost);
    std::vector<const CWnd*> shown;
    for (const CWnd* pane : main.WallHost.Panes)
        shown.push_back(pane);
    for (const CTVWallInfoDlg* panel : main.WallHost.Panels) {
        shown.push_back(panel);
        const CRect rect = OnScreen(*panel);
        for (const CPngButton* button : {&panel->UpButton, &panel->DownButton, &panel->PresetButtons[0],
                                         &panel->PresetButtons[1], &panel->PresetButtons[2]})
            ExpectInside(*button, rect, "a side panel's button");
    }
    for (const CWnd* window : shown) {
        CRect overlap;
        const CRect rect = OnScreen(*window);
        if (IntersectRect(&overlap, &rect, &host))
            ExpectInside(*window, host, "a pane or panel of the shown page");
    }

    // The tiles: a 16:9 picture over the name strip, and arrows whenever one runs
    // past the strip's edge.
    const CRect strip = OnScreen(main.TxStrip);
    ASSERT_FALSE(main.TxStrip.Tiles.empty());
    bool runsOver = false;
    for (const auto& tile : main.TxStrip.Tiles) {
        SCOPED_TRACE(tile->TrueName);
        const CRect rect = OnScreen(*tile);
        const int picture = rect.Height() - CWndStatic::NameStripHeight();
        EXPECT_NEAR(rect.Width() * 9.0 / 16.0, picture, 1.0) << rect.Width() << " x " << picture;
        EXPECT_GE(rect.top, strip.top);
        EXPECT_LE(rect.bottom, strip.bottom);
        runsOver = runsOver || rect.right > strip.right;
        if (rect.right > strip.right)
            continue;
        // The name lies inside its strip: drawn there, and clear of the strip's last row,
        // where a name too large for it would be cut.
        CRect name = InWindow(main.GetSafeHwnd(), tile->GetSafeHwnd());
        name.top = name.bottom - CWndStatic::NameStripHeight();
        const auto ink = [](long pixel) { return pixel >= 0 && ChannelGap(pixel, kPageGround) > 40; };
        const CRect inked = PixelBounds(main.GetSafeHwnd(), name, ink);
        EXPECT_FALSE(inked.IsRectEmpty()) << "no name drawn";
        EXPECT_LT(inked.bottom, name.bottom) << "the name is cut at the strip's bottom (" << inked.top << " to "
                                             << inked.bottom << " in " << name.top << " to " << name.bottom << ")";
    }
    // Every skinned button shows its whole frame: the picture's last rows and columns
    // show the frame as its first ones do.
    for (const int id : {IDC_LUMORA_BACK, IDC_LUMORA_MIN, IDC_LUMORA_CLOSE, IDC_LUMORA_ALL,
                         IDC_LUMORA_TX_FULLSCREEN, IDC_LUMORA_POWER_OFF, IDC_LUMORA_POWER_ON}) {
        SCOPED_TRACE(id);
        const CWnd& button = *main.GetDlgItem(id);
        if (!button.IsWindowVisible())
            continue;
        const CRect rect = InWindow(main.GetSafeHwnd(), button.GetSafeHwnd());
        const CPoint centre = rect.CenterPoint();
        const auto at = [&](int x, int y) { return HeadlessBackend::Current()->PixelAt(main.GetSafeHwnd(), x, y); };
        EXPECT_LE(ChannelGap(at(centre.x, rect.top), at(centre.x, rect.bottom - 1)), 12) << "the bottom edge";
        EXPECT_LE(ChannelGap(at(rect.left, centre.y), at(rect.right - 1, centre.y)), 12) << "the right edge";
    }
    if (runsOver) {
        EXPECT_TRUE(main.VideoListRightButton.IsWindowVisible()) << "tiles run past the strip without an arrow";
        EXPECT_TRUE(main.VideoListRightButton.IsWindowEnabled());
        EXPECT_TRUE(main.VideoListLeftButton.IsWindowVisible());
    }
    EXPECT_EQ(runsOver, shape.page.cx < shape.desktop.cx) << "the zone's four tiles fit a page as wide as the desktop";
    const std::string size = shape.screenshot != nullptr ? shape.screenshot : "";
    if (!size.empty()) {
        EXPECT_TRUE(HeadlessBackend::Current()->SaveWindowPng(
            main.GetSafeHwnd(), std::string(CORVANE_SCREENSHOT_DIR) + "/main-window-" + size + ".png"));
    }

    // The boxes scale with the page: their buttons in them, each label in the middle
    // of its button.
    {
        SCOPED_TRACE("message box");
        CCustomMessageBox question(L"Save the layout?", L"Question", 3, &main);
        CheckBox(question, {1030, 1038}, 1038, size.empty() ? "" : "message-box-" + size + ".png");
    }
    {
        SCOPED_TRACE("quick preset");
        CPresetImplDlg preset(main.WallHost.Panels.front());
        preset.Slot = 1;
        CheckBox(preset, {CPresetImplDlg::kSaveId, CPresetImplDlg::kRecallId}, CPresetImplDlg::kCloseId,
                 size.empty() ? "" : "preset-box-" + size + ".png");
    }
    {
        SCOPED_TRACE("custom layout");
        CCustomizeLayoutDlg layout;
        CheckBox(
            layout, {CCustomizeLayoutDlg::kOkId, CCustomizeLayoutDlg::kCancelId}, CCustomizeLayoutDlg::kCancelId,
            size.empty() ? "" : "custom-layout-dialog-" + size + ".png",
            [](HWND window) { ::SetDlgItemTextW(window, CCustomizeLayoutDlg::kNameBoxId, L"Fresh"); },
            ExpectPromptAndNameWhole);
    }
}

const DesktopShape kDesktopShapes[] = {
    {"FullHd", {1920, 1080}, {1920, 1080}, nullptr},
    {"Hd", {1280, 720}, {1280, 720}, nullptr},
    {"FiveByFour", {1280, 1024}, {1280, 1024}, "1280x1024"},
    {"SixteenByTen", {1440, 900}, {1440, 900}, "1440x900"},
    {"FourByThree", {1600, 1200}, {1600, 1200}, nullptr},
    {"SixteenByTenLarge", {1920, 1200}, {1920, 1200}, nullptr},
    {"Laptop", {1366, 768}, {1366, 768}, "1366x768"},
    {"Xga", {1024, 768}, {1024, 768}, "1024x768"},
    {"Qhd", {2560, 1440}, {2560, 1440}, "2560x1440"},
    {"UltraHd", {3840, 2160}, {3840, 2160}, "3840x2160"},
    // A page narrower than the desktop: the four tiles no longer fit.
    {"NarrowPage", {1280, 1024}, {880, 1024}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Shapes, MainWindowOnDesktop, ::testing::ValuesIn(kDesktopShapes),
                         [](const ::testing::TestParamInfo<DesktopShape>& info) { return std::string(info.param.name); });

} // namespace
