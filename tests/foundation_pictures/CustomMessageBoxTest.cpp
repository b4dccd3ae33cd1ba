// The skinned message box on the headless backend at 1920 x 1080 with the
// installation's skins and English texts; the backend's modal script answers it.
#include "lumora/foundation/CustomMessageBox.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr long BoxColour = 0x0F2039;

class CustomMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiClock::Instance().SetManual(true, true);
        // With all scales at 1, the sizes and positions expected below are plain pixels.
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        theApp.DpiZoom = 1.0f;
        // The empty wide literal in front turns the narrow path macro into a wide string at
        // compile time.
        theApp.SkinFolder = std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Skin/";
        CLanguageTable::GetInstance()->Load(std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Language/", 1);
    }
    void TearDown() override
    {
        // An old script would answer the next test's box, and leftover messages would reach it, so
        // both are cleared here.
        Headless().SetModalScript({});
        PumpUntilIdle();
    }

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

    // Runs `look` on the box once it has painted, then clicks the given button (0:
    // none, and the loop ends unfinished after a few idle turns).
    static void Answer(std::function<void(HWND)> look, int clickId)
    {
        // Answer returns before the box opens, so the count is shared by the script's copies and
        // cannot be a local variable.
        auto idles = std::make_shared<int>(0);
        Headless().SetModalScript({nullptr, [=](HWND box) {
                                       // The first idle turn comes after painting, so positions
                                       // and pixels are ready; look runs before the click that may
                                       // close the box.
                                       if (++*idles == 1) {
                                           look(box);
                                           if (clickId != 0)
                                               Headless().Click(Centre(GetDlgItem(box, clickId)));
                                       }
                                       // Turns 1 to 3 go on and turn 4 ends the loop, which keeps
                                       // a box that nobody closes from hanging the test.
                                       return *idles < 4;
                                   }});
    }
    static POINT Centre(HWND window)
    {
        // GetWindowRect gives screen coordinates, and the click is sent at that point.
        RECT rect{};
        GetWindowRect(window, &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    static RECT ClientPlace(HWND box, int id)
    {
        RECT rect{};
        GetWindowRect(GetDlgItem(box, id), &rect);
        // Only the corner needs converting from screen to client coordinates; the size is the same
        // in both.
        POINT corner{rect.left, rect.top};
        ScreenToClient(box, &corner);
        return RECT{corner.x, corner.y, corner.x + (rect.right - rect.left), corner.y + (rect.bottom - rect.top)};
    }
    static RECT Client(HWND box)
    {
        RECT client{};
        GetClientRect(box, &client);
        return client;
    }
    // Rows and columns holding light message text, above the buttons.
    static RECT TextBounds(HWND box)
    {
        const RECT client = Client(box);
        // Starts inside out; if no light pixel is found, right and bottom stay -1.
        RECT bounds{client.right, client.bottom, -1, -1};
        // The buttons begin 130 pixels above the bottom, so their light captions stay out of the
        // search.
        for (int y = 0; y < client.bottom - 130; ++y)
            for (int x = 0; x < client.right; ++x) {
                const long pixel = Headless().PixelAt(box, x, y);
                // Negative values are skipped as no pixel. Otherwise the low byte decides: the
                // ground has 0x39 there, well below the 0xC0 that counts as text.
                if (pixel < 0 || (pixel & 0xFF) < 0xC0)
                    continue;
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                // One past the pixel, so that right - left is the width.
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
        return bounds;
    }
};

} // namespace

TEST_F(CustomMessageBoxTest, AQuestionPlacesBothButtonsAndReturnsTheOneClicked)
{
    for (const auto& [clickId, expected] : {std::pair{1030, IDOK}, std::pair{1038, IDCANCEL}}) {
        // The script has to be set first, because the call that shows the box does not return
        // until the box is done.
        Answer(
            [](HWND box) {
                const RECT client = Client(box);
                // Two buttons of 220 with a gap of 50 make 490, centred as a group; the second
                // starts 220 + 50 = 270 after the first.
                const int x0 = (client.right - 490) / 2;
                const RECT ok = ClientPlace(box, 1030);
                const RECT cancel = ClientPlace(box, 1038);
                EXPECT_EQ(ok.left, x0);
                EXPECT_EQ(ok.top, client.bottom - 130);
                EXPECT_EQ(ok.right - ok.left, 220);
                EXPECT_EQ(ok.bottom - ok.top, 80);
                EXPECT_EQ(cancel.left, x0 + 270);
                EXPECT_EQ(cancel.top, client.bottom - 130);
                EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, 1038)));

                RECT window{};
                GetWindowRect(box, &window);
                // Centred on the 1920 x 1080 screen; both sides use the same integer division, so
                // an odd size rounds alike.
                EXPECT_EQ(window.left, (1920 - (window.right - window.left)) / 2);
                EXPECT_EQ(window.top, (1080 - (window.bottom - window.top)) / 2);
                // Rounded corners: the corner pixel is outside the box, the ground is its colour.
                EXPECT_NE(Headless().PixelAt(box, 0, 0), BoxColour);
                EXPECT_EQ(Headless().PixelAt(box, 20, 20), BoxColour);
                // The rounding takes fewer than 7 pixels of the top edge.
                EXPECT_EQ(Headless().PixelAt(box, 7, 0), BoxColour);
            },
            clickId);
        // Style 3 shows both buttons, and the result names the one clicked.
        EXPECT_EQ(ShowCustomMessageBox(L"Save the layout?", L"Question", 3, nullptr), expected);
    }
}

TEST_F(CustomMessageBoxTest, ANoticeHasOnlyOkAndEnterOrEscapeDoNotCloseIt)
{
    Answer(
        [](HWND box) {
            // With style 1 the second button still exists but is hidden, and the first is centred
            // alone.
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, 1038)));
            const RECT ok = ClientPlace(box, 1030);
            EXPECT_EQ(ok.left, (Client(box).right - 220) / 2);
            // If either key closed the box as OK, the result checked below would be IDOK.
            Headless().KeyDown(VK_RETURN);
            Headless().KeyDown(VK_ESCAPE);
        },
        0);
    // Nothing was clicked, so the loop ended unfinished and the result must not pass for a
    // confirmation.
    EXPECT_NE(ShowCustomMessageBox(L"Saved.", L"Notice", 1, nullptr), IDOK);

    // The same box does close with OK when its button is clicked, so the first result came from
    // the keys having no effect.
    Answer([](HWND) {}, 1030);
    EXPECT_EQ(ShowCustomMessageBox(L"Saved.", L"Notice", 1, nullptr), IDOK);
}

TEST_F(CustomMessageBoxTest, ALongMessageWrapsWithinThirtyPixelsOfEachSide)
{
    // Too long for one line, so it has to wrap.
    const std::wstring message = L"The layout could not be saved because the control server did not answer in time. "
                                 L"Check the network connection and try again.";
    Answer(
        [&](HWND box) {
            const RECT client = Client(box);
            const RECT text = TextBounds(box);
            // The bounds come from painted pixels, so they measure where the text really landed
            // and not where it was meant to go.
            EXPECT_GE(text.left, 30);
            EXPECT_LE(text.right, client.right - 30);
            EXPECT_GE(text.top, 80);
            // More than one line of a 30-pixel font.
            EXPECT_GT(text.bottom - text.top, 30);
            // Keeps a picture of the wrapped box; it has to be taken here, while the box is still
            // open.
            Headless().SaveWindowPng(box, std::string(CORVANE_SCREENSHOT_DIR) + "/custom-message-box.png");
        },
        1030);
    EXPECT_EQ(ShowCustomMessageBox(message, L"Notice", 3, nullptr), IDOK);
}
