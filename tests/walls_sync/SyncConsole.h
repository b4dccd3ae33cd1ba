#pragma once
// The console on a zone served by the test control server at 127.0.0.170, started
// through the request chain with the manual UI clock.
#include "StartupFixture.h"

#include <string>
#include <vector>

class CMonitorInfoStatic;

namespace sync_test {

constexpr char kServerAddress[] = "127.0.0.170";

class SyncConsole : public StartupFixture {
protected:
    void SetUp() override;
    // Starts the console and waits for the end of the chain.
    void StartConsole();
    // Timer 0 rebuilds the chooser, its list draws its rows.
    void RebuildChooser();
    // Timer 1 selects row 0; the main window builds the panes.
    void SelectFirstRow();
    CMonitorInfoStatic& List() const;
    // Lines the text port received that start with `prefix`.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
    size_t LineCount() const { return ReceivedLines().size(); }
    // Waits until the peer has received at least `count` lines.
    bool WaitForLines(size_t count);
};

void SaveScreenshot(HWND window, const char* name);
// The pixels of a rectangle of a window (window coordinates), row by row.
std::vector<long> PixelsOf(HWND window, const RECT& rect);

} // namespace sync_test
