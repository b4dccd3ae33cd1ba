// Painting the skinned controls and the message box over and over leaves the
// process's count of live GDI objects where it was.
#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/PFEdit.h"
#include "lumora/foundation/PngButton.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"

#include <gtest/gtest.h>

namespace {

// Enough repaints that one object lost per paint would add 1000 to the count.
constexpr int kPaints = 1000;
// Covers background, frame and child windows. RDW_UPDATENOW makes each call paint before it
// returns; without it the invalid areas would merge into far fewer paints.
constexpr UINT kEverything = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;

DWORD LiveObjects() { return GetGuiResources(nullptr, GR_GDIOBJECTS); }

std::wstring Picture(const char* name)
{
    return Utf8ToWide(std::string(CORVANE_TEST_DATA) + "/pictures/" + name);
}

// Paints the window once (its lasting copies are made then), then many times more.
DWORD ObjectsAddedByRepaints(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, kEverything);
    const DWORD before = LiveObjects();
    for (int i = 0; i < kPaints; ++i)
        RedrawWindow(window, nullptr, nullptr, kEverything);
    // The subtraction is unsigned, so a count that fell wraps to a huge value and fails the
    // comparison with 0 just as a leak does.
    return LiveObjects() - before;
}

class GdiObjectCountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiClock::Instance().SetManual(true, true);
        // These factors are global, so they are set here instead of being inherited from an
        // earlier test.
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        theApp.DpiZoom = 1.0f;
        ASSERT_TRUE(host.Create(177));
        host.ShowWindow(SW_SHOW);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Takes the child windows still inside it along; the pump then handles the messages this
        // leaves behind.
        host.DestroyWindow();
        PumpUntilIdle();
    }
    // Needs the host window to exist already. For a child window the menu argument carries the
    // control id, hence the cast.
    HWND Child(const wchar_t* className, DWORD style, DWORD exStyle, int id)
    {
        return CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 20, 20, 200, 40,
                               host.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    CDialog host{177};
};

TEST_F(GdiObjectCountTest, ASkinnedButtonWithACaption)
{
    CPngButton button;
    ASSERT_TRUE(button.SubclassWindow(Child(WC_BUTTON, BS_PUSHBUTTON, 0, 2000)));
    button.LoadImages(Picture("button-normal.png").c_str(), Picture("button-pressed.png").c_str(), nullptr);
    button.SetCaption(4, 4, 0, L"Wall", RGB(255, 255, 255), 14, 0);
    EXPECT_EQ(ObjectsAddedByRepaints(button.GetSafeHwnd()), 0u);
}

TEST_F(GdiObjectCountTest, ASkinnedEditPlainAndTransparent)
{
    for (const DWORD exStyle : {DWORD{0}, DWORD{WS_EX_TRANSPARENT}}) {
        SCOPED_TRACE(exStyle);
        CPFEdit edit;
        ASSERT_TRUE(edit.SubclassWindow(Child(WC_EDIT, ES_AUTOHSCROLL, exStyle, 2001)));
        // Font, brush and pen exist before the first count, so they belong to the baseline and
        // only objects made while painting can show.
        edit.Font = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
        edit.BackBrush = CreateSolidBrush(RGB(0x0A, 0x14, 0x1E));
        edit.FramePen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        edit.SetWindowText(L"192.168.1.20");
        // Moves and resizes nothing; it only has the frame worked out again now that the font and
        // pen are set.
        edit.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(ObjectsAddedByRepaints(edit.GetSafeHwnd()), 0u);
        // Removes this window before the next pass creates another with the same id.
        edit.DestroyWindow();
    }
}

TEST_F(GdiObjectCountTest, TheMessageBox)
{
    theApp.SkinFolder = std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Skin/";
    CLanguageTable::GetInstance()->Load(std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Language/", 1);
    auto& headless = *HeadlessBackend::Current();
    // Starts at a value that fails the final check if the callback never gets to measure.
    DWORD added = ~0u;
    int idles = 0;
    // ShowCustomMessageBox returns only once the box is closed, so the measuring runs in a
    // callback inside its modal loop. The first call counts the objects and then clicks the middle
    // of control 1030, which is expected to end the box with IDOK. Later calls only advance the
    // counter, and the fourth returns false.
    headless.SetModalScript({nullptr, [&](HWND box) {
                                 if (++idles == 1) {
                                     added = ObjectsAddedByRepaints(box);
                                     RECT ok{};
                                     GetWindowRect(GetDlgItem(box, 1030), &ok);
                                     headless.Click(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
                                 }
                                 return idles < 4;
                             }});
    EXPECT_EQ(ShowCustomMessageBox(L"Save the layout?", L"Question", 3, nullptr), IDOK);
    // The script refers to locals of this test, so it is removed before they go out of scope.
    headless.SetModalScript({});
    EXPECT_EQ(added, 0u);
}

} // namespace
