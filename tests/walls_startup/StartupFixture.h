#pragma once
// The console started as its host starts it, headless: a private HOME with a
// settings file, a program folder with the skins and language files, the test
// control server on its own loopback address and a host window to adopt the page.
#include "peer/ControlPeer.h"

#include "platform/ui/WinUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class CLumoraDlg;

// Serves the UI thread until the condition holds or the real time is up.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs);

class StartupFixture : public ::testing::Test {
public:
    // The text client connects without its settle pauses (set before the tests run;
    // programs that share this fixture keep the real clocks unless they set it).
    static bool skipSettlePauses;

protected:
    // The sample zone ("Lobby", "lobby2024") unless a test changes it before Start.
    void SetUp() override;
    void TearDown() override;

    // Writes the settings file: the server address with the zone id and password
    // of its device configuration.
    void WriteSettings(const std::string& address, const std::string& zoneId, const std::string& password);
    // Starts the library, the peer at `address` and the host window.
    void Start(const std::string& address = kAddress);
    void StartPeer(const std::string& address, PeerZone zone);
    // The library's start-up alone, which loads the settings file.
    void StartLibrary();

    // Runs the start-up's timers 0 and 1: the first fills the display chooser with
    // the zone's displays, the second shows the first of them in the wall host.
    void ShowFirstDisplay();

    CLumoraDlg* Lumora() const;
    // The page's child at the rectangle, in the host's client coordinates.
    RECT RectInHost(HWND window) const;
    // Lines the text port received, in order.
    std::vector<std::string> ReceivedLines() const;
    // Lines of the application log that hold `part`.
    static int LoggedLines(const std::string& part);

    static constexpr const char* kAddress = "127.0.0.100";
    std::filesystem::path root;
    std::unique_ptr<ControlPeer> peer;
    PeerZone zone;
    HWND host = nullptr;

private:
    std::string m_home;
    int m_retryBudget = 0;
};
