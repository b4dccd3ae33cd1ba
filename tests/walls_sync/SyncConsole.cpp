/*
 * Steps a console under test through startup and chooser selection by advancing the headless
 * backend's clock and pumping messages until idle. StartConsole has to come first, because the
 * chooser helpers dereference Lumora() unchecked; RebuildChooser then precedes SelectFirstRow.
 */
#include "SyncConsole.h"

#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"

namespace sync_test {

void SaveScreenshot(HWND window, const char* name)
{
    PumpUntilIdle();
    HeadlessBackend::Current()->SaveWindowPng(window, std::string(CORVANE_SCREENSHOT_DIR) + "/" + name);
}

std::vector<long> PixelsOf(HWND window, const RECT& rect)
{
    std::vector<long> pixels;
    // Right and bottom are exclusive: for left 10, top 20, right 13, bottom 22 there are six
    // values, and pixel (11, 21) is at index 4.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            pixels.push_back(HeadlessBackend::Current()->PixelAt(window, x, y));
    return pixels;
}

void SyncConsole::SetUp()
{
    StartupFixture::SetUp();
    WriteSettings(kServerAddress, zone.zoneId, zone.password);
}

void SyncConsole::StartConsole()
{
    Start(kServerAddress);
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; }, 10000));
}

void SyncConsole::RebuildChooser()
{
    HeadlessBackend::Current()->AdvanceTime(501);
    PumpUntilIdle();
    // Painting waits until the pump above has handled the timer, so the rows drawn are the rebuilt
    // ones.
    Lumora()->MonitorChooser.List.UpdateWindow();
    PumpUntilIdle();
}

void SyncConsole::SelectFirstRow()
{
    HeadlessBackend::Current()->AdvanceTime(500);
    PumpUntilIdle();
}

CMonitorInfoStatic& SyncConsole::List() const
{
    return Lumora()->MonitorChooser.List;
}

std::vector<std::string> SyncConsole::LinesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    // Searching from position 0 matches only at the start of a line; an empty prefix matches every
    // line.
    for (const std::string& line : ReceivedLines())
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

bool SyncConsole::WaitForLines(size_t count)
{
    // The count is a total, not an increase; a timeout returns false.
    return PumpUntil([&] { return ReceivedLines().size() >= count; }, 5000);
}

} // namespace sync_test
