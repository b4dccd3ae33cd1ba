// Tarn with the real console library, headless, against the test control server
// and the sample zone's encoders: the operator's log-in ends in the console on its
// tab with every encoder's preview playing.
#include "peer/ControlPeer.h"
#include "peer/ZoneEncoders.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/soui/STabCtrl.h"
#include "platform/soui/STabPage.h"
#include "platform_support/PumpUntil.h"
#include "platform_support/WaitUntil.h"
#include "tarn/LoginDlg.h"
#include "tarn/MainDlg.h"
#include "tarn/TarnApp.h"
#include "tarn/ThreadObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace SOUI;

const char* const kServer = "127.0.0.55";
const std::vector<std::string> kEncoders = {"127.0.0.56", "127.0.0.57"};

// The console's start-up chain, in the order it asks.
const std::vector<std::string> kChain = {"config get devicejsonstring",
                                         "config get scenejsonstring",
                                         "mscene getjson",
                                         "vscene getjson",
                                         "wscene2 getjson",
                                         "zone get Lobby"};

class TarnEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set for the whole program (see CMakeLists.txt): the console read it when it
        // loaded, with the key of the protected values that it keeps from then on, so
        // only the settings file is written anew.
        const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
        ASSERT_NE(documents, nullptr);
        const fs::path data = fs::path(documents) / "Corvane";
        fs::create_directories(data);
        std::ofstream(data / "Corvane.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Local>\n<IP>" << kServer
                                            << "</IP>\n<ReserveIP1></ReserveIP1>\n<ReserveIP2></ReserveIP2>\n"
                                               "<Language>1</Language>\n<Log>0</Log>\n</Local>\n";
        HeadlessBackend::Current()->SetDesktopSize({1920, 1080});

        zone = PeerZone::Load(CORVANE_TEST_DATA "/zone_sample");
        zone.MoveTo(kServer, kEncoders);
        peer = std::make_unique<ControlPeer>(kServer, zone);
        ASSERT_TRUE(peer->Start());
        encoders = std::make_unique<ZoneEncoders>(zone);

        app = std::make_unique<CTarnApp>(nullptr);
        ASSERT_EQ(app->Start(), 0);
        PumpUntilIdle();
        main = app->GetMainDlg();
        login = main->GetLoginDlg();
        ASSERT_NE(login, nullptr);
    }

    void TearDown() override
    {
        if (app) {
            app->ShutDown();
            app.reset();
            PumpUntilIdle();
        }
        EXPECT_TRUE(WaitUntil([] { return CThreadObject::RunningThreads() == 0; }, 30000));
        encoders.reset();
        if (peer)
            peer->Stop();
    }

    void LogIn(const std::wstring& zoneId, const std::wstring& password)
    {
        login->FindChildByName(L"zone_id")->SetWindowText(zoneId);
        login->FindChildByName(L"zone_pwd")->SetWindowText(password);
        SendMessage(login->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
        SendMessage(login->m_hWnd, WM_KEYUP, VK_RETURN, 1);
    }

    STabCtrl* Tabs() const { return main->FindChildByName2<STabCtrl>(L"tab_main"); }

    std::vector<std::wstring> TabTitles() const
    {
        std::vector<std::wstring> titles;
        if (STabCtrl* tabs = Tabs())
            for (int i = 0; i < tabs->GetItemCount(); ++i)
                titles.push_back(tabs->GetItem(i)->GetTitle());
        return titles;
    }

    // The main window's child window under the centre of `lumora_handle`, when it
    // covers that place exactly, or null.
    HWND Console() const
    {
        SWindow* place = main->FindChildByName(L"lumora_handle");
        if (place == nullptr)
            return nullptr;
        const RECT expected = place->GetWindowRect();
        POINT centre{(expected.left + expected.right) / 2, (expected.top + expected.bottom) / 2};
        ClientToScreen(main->m_hWnd, &centre);
        HWND window = WindowFromPoint(centre);
        while (window != nullptr && GetParent(window) != main->m_hWnd)
            window = GetParent(window);
        if (window == nullptr || !IsWindowVisible(window))
            return nullptr;
        RECT rect{};
        GetWindowRect(window, &rect);
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        ScreenToClient(main->m_hWnd, &corners[0]);
        ScreenToClient(main->m_hWnd, &corners[1]);
        const bool covers = corners[0].x == expected.left && corners[0].y == expected.top &&
            corners[1].x == expected.right && corners[1].y == expected.bottom;
        return covers ? window : nullptr;
    }

    std::vector<std::string> ReceivedLines() const
    {
        std::vector<std::string> lines;
        for (const ReceivedLine& line : peer->Text().Lines())
            lines.push_back(line.text);
        return lines;
    }

    // The chain's lines appear in this order among what the server received.
    bool ChainReceived() const
    {
        const std::vector<std::string> lines = ReceivedLines();
        size_t next = 0;
        for (const std::string& line : lines)
            if (next < kChain.size() && line == kChain[next])
                ++next;
        return next == kChain.size();
    }

    // Points of a coarse grid over the window that show the encoders' yellow bar
    // (a tile holds a few hundred, a wall pane thousands).
    static int YellowPoints(HWND window)
    {
        RECT client{};
        GetClientRect(window, &client);
        int found = 0;
        for (int y = 0; y < client.bottom; y += 4) {
            for (int x = 0; x < client.right; x += 4) {
                const long colour = HeadlessBackend::Current()->PixelAt(window, x, y);
                const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
                if (red > 200 && green > 200 && blue < 60)
                    ++found;
            }
        }
        return found;
    }

    PeerZone zone;
    std::unique_ptr<ControlPeer> peer;
    std::unique_ptr<ZoneEncoders> encoders;
    std::unique_ptr<CTarnApp> app;
    CMainDlg* main = nullptr;
    CLoginDlg* login = nullptr;
};

} // namespace

TEST_F(TarnEndToEnd, ALogInToTheSampleZoneShowsItsTabsAndTheConsoleWithEveryEncoderPlaying)
{
    LogIn(L"Lobby", L"lobby2024");
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(main->m_hWnd) && Console() != nullptr; }, 30000))
        << "main window visible " << IsWindowVisible(main->m_hWnd);
    EXPECT_FALSE(IsWindowVisible(login->m_hWnd));
    EXPECT_EQ(TabTitles(), (std::vector<std::wstring>{L"Lumora", L"Schedule"}));
    EXPECT_EQ(Tabs()->GetCurSel(), 0);

    ASSERT_TRUE(PumpUntil([&] { return ChainReceived(); }, 30000)) << testing::PrintToString(ReceivedLines());
    ASSERT_TRUE(PumpUntil([&] { return encoders->AllStreaming(10); }, 30000))
        << testing::PrintToString(ReceivedLines()) << encoders->At(0).StreamConnections() << " "
        << encoders->At(1).StreamConnections() << " " << testing::PrintToString(peer->Http()->Requests());
    const HWND console = Console();
    ASSERT_NE(console, nullptr);
    // The previews have drawn their pictures: the bars show in the tiles and, once
    // the start-up has chosen the first display, large in its wall pane.
    EXPECT_TRUE(PumpUntil([&] { return YellowPoints(console) > 1000; }, 30000));
    PumpUntilIdle();
    EXPECT_EQ(GetParent(console), main->m_hWnd);
    EXPECT_TRUE(GetWindowLong(console, GWL_STYLE) & WS_CHILD);

    // The pictures change 25 times a second; the capture shows one held picture,
    // taken once two captures with more of it arriving between them agree, so that
    // it is the same on every run.
    encoders->HoldPicture(0);
    const std::string shot = CORVANE_SCREENSHOT_DIR "/tarn-main.png";
    std::string previous;
    bool steady = false;
    for (long held = 10; held <= 100 && !steady; held += 5) {
        ASSERT_TRUE(PumpUntil([&] { return encoders->AllHeldFor(held); }, 30000));
        PumpUntilIdle();
        ASSERT_TRUE(HeadlessBackend::Current()->SaveWindowPng(main->m_hWnd, shot));
        std::ifstream file(shot, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        steady = bytes == previous;
        previous = std::move(bytes);
    }
    EXPECT_TRUE(steady) << "the console never showed the held picture steadily";
}
