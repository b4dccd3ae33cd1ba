// The status line follows the link: a link lost after the connection says so until
// the client's own reconnection brings it back, and its redraw leaves the pane under
// the status strip as it was.
#include "StartupFixture.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

namespace {

using LinkStatus = StartupFixture;

std::wstring Translated(const wchar_t* key)
{
    return CLanguageTable::GetInstance()->Translate(key);
}

std::vector<long> StatusPixels(CLumoraDlg* lumora)
{
    const RECT status = lumora->StatusTextRect();
    std::vector<long> pixels;
    for (int y = status.top; y < status.bottom; ++y)
        for (int x = status.left; x < status.right; ++x)
            pixels.push_back(HeadlessBackend::Current()->PixelAt(lumora->GetSafeHwnd(), x, y));
    return pixels;
}

// The wall host's pixels in the rows of the status strip, where the host reaches into it.
std::vector<long> HostPixelsUnderStrip(CLumoraDlg* lumora)
{
    CRect host;
    lumora->WallHost.GetWindowRect(&host);
    lumora->ScreenToClient(&host);
    CRect under;
    const CRect strip = lumora->StatusRect();
    IntersectRect(&under, &host, &strip);
    std::vector<long> pixels;
    for (int y = under.top; y < under.bottom; ++y)
        for (int x = under.left; x < under.right; ++x)
            pixels.push_back(HeadlessBackend::Current()->PixelAt(lumora->GetSafeHwnd(), x, y));
    return pixels;
}

// Lines sent to the server other than the keep-alive.
size_t Requests(const std::vector<std::string>& lines)
{
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line != "config get version"; }));
}

} // namespace

TEST_F(LinkStatus, ALostLinkShowsOnTheStatusLineUntilTheClientIsBack)
{
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; }, 5000));
    PumpUntilIdle();
    const std::wstring connected = Translated(L"NOTIFY_CONN_CENTER_DEV_SUCC");
    ASSERT_EQ(Lumora()->StatusText, connected);
    const std::vector<long> connectedPixels = StatusPixels(Lumora());
    // Timer 0 fills the chooser with the zone's displays and timer 1 shows the first
    // one, a receiver without a picture: its pane reaches into the status strip.
    HeadlessBackend::Current()->AdvanceTime(501);
    PumpUntilIdle();
    HeadlessBackend::Current()->AdvanceTime(500);
    PumpUntilIdle();
    ASSERT_FALSE(Lumora()->MonitorChooser.List.Items.empty());
    ASSERT_EQ(Lumora()->WallHost.Panes.size(), 1u);
    const std::vector<long> paneUnderStrip = HostPixelsUnderStrip(Lumora());
    ASSERT_FALSE(paneUnderStrip.empty());
    ASSERT_NE(std::count(paneUnderStrip.begin(), paneUnderStrip.end(), 0x050E1D),
              static_cast<long>(paneUnderStrip.size()))
        << "the pane shows there";
    const size_t requestsBefore = Requests(ReceivedLines());

    peer->Text().Stop();
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StatusText != connected; }, 10000));
    EXPECT_EQ(Lumora()->StatusText, Translated(L"DISC_CONN_CENTER_DEV_FAIL"));
    EXPECT_EQ(Lumora()->GetConnectState(), 1) << "the settings still save as while connected";
    PumpUntilIdle();
    EXPECT_NE(StatusPixels(Lumora()), connectedPixels) << "the line is drawn anew";
    EXPECT_EQ(HostPixelsUnderStrip(Lumora()), paneUnderStrip) << "the pane under the strip is left as it was";
    EXPECT_TRUE(HeadlessBackend::Current()->SaveWindowPng(Lumora()->GetSafeHwnd(),
                                                          std::string(CORVANE_SCREENSHOT_DIR) + "/main-window-link-lost.png"));

    ASSERT_TRUE(peer->Text().Start());
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StatusText == connected; }, 15000));
    PumpUntilIdle();
    EXPECT_EQ(StatusPixels(Lumora()), connectedPixels);
    EXPECT_EQ(HostPixelsUnderStrip(Lumora()), paneUnderStrip);
    ASSERT_TRUE(peer->Text().WaitForOpenLinks(1, 5000));
    EXPECT_EQ(Requests(ReceivedLines()), requestsBefore) << "the reconnection asks for nothing again";
}
