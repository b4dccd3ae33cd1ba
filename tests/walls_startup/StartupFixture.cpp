/*
 * Builds the surroundings for a start-up test: a temporary tree holding the program folder and
 * HOME, a control server and a window that can host the page. SetUp prepares the folders,
 * environment and settings file, which must exist before Start brings up the peer, the library and
 * the host window, in that order. TearDown takes the page down first and deletes the tree last. It
 * also resets process-wide values such as the retry budget and desktop size, because tests in one
 * program share them.
 */
#include "StartupFixture.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Folders.h"
#include "platform/ui/UiClock.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

// Pumps before each check and tests the condition before the deadline, so even a timeout of 0
// gives it one chance. The steady clock keeps the limit in real time when the UI clock is manual.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        PumpUntilIdle();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

namespace {

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

std::string XmlEscaped(const std::string& text)
{
    // Each input character is translated once, so an ampersand that escaping adds is not escaped
    // again. Apostrophes pass through because WriteSettings puts its attribute value in double
    // quotes.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

bool StartupFixture::skipSettlePauses = false;

void StartupFixture::SetUp()
{
    // mkdtemp writes the final name over the X characters, so it needs this writable string.
    std::string pattern = (fs::temp_directory_path() / "corvane-startup-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "module");
    fs::create_directories(root / "home" / "Documents" / "Corvane");
    const fs::path resources = fs::path(CORVANE_SOURCE_DIR) / "resources";
    // With default options, copy takes the files directly in the folder but not the contents of
    // subfolders.
    fs::copy(resources / "Skin", root / "module" / "Skin");
    fs::copy(resources / "Language", root / "module" / "Language");
    fs::copy_file(resources / "Installation.ini", root / "module" / "Installation.ini");
    SetModuleFolderOverride((root / "module").wstring());
    // The library keeps the user check's retry budget for the life of the process;
    // each test starts with what a freshly loaded library has.
    m_retryBudget = VerifyRetryBudget;
    // The backend records every system box of the process; a test sees its own only.
    HeadlessBackend::Current()->SetMessageBoxScript({});
    // The value is copied before setenv replaces it; an unset HOME becomes an empty string, since
    // a std::string cannot be built from null.
    m_home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    GetSystemMetrics(SM_CXSCREEN);
    // No settle pauses after a connect where the program asks for it: the test
    // control server is ready at once.
    NetTimings timings;
    if (skipSettlePauses) {
        timings.ConnectSettle = 0;
        timings.ServerSettle = 0;
    }
    // Set even when the pauses stay, so defaults replace timings left by an earlier test.
    CLWNetClient::SetInstanceTimings(timings);
    zone = PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_sample");
    WriteSettings(kAddress, zone.zoneId, zone.password);
}

void StartupFixture::TearDown()
{
    UninitLumora();
    CLWNetClient::ReleaseInstance();
    // A test may end before Start has made the host or peer, so both are checked for null.
    if (host != nullptr)
        DestroyWindow(host);
    PumpUntilIdle();
    if (peer)
        peer->Stop();
    theApp.ExitInstance();
    VerifyRetryBudget = m_retryBudget;
    HeadlessBackend::Current()->SetDesktopSize({1920, 1080});
    ::setenv("HOME", m_home.c_str(), 1);
    SetModuleFolderOverride(L"");
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void StartupFixture::WriteSettings(const std::string& address, const std::string& zoneId, const std::string& password)
{
    // The stream is a temporary, closed when the statement ends, so the file is complete on
    // return. Another call replaces the whole file.
    std::ofstream(root / "home" / "Documents" / "Corvane" / "Corvane.xml")
        << "<Local><IP>" << XmlEscaped(address) << "</IP><Language>1</Language><Log>1</Log><AdvCfg DevIp=\""
        << XmlEscaped(address) << "\"><ZoneID>" << XmlEscaped(zoneId) << "</ZoneID><ZonePwd>" << XmlEscaped(password)
        << "</ZonePwd><Enviro>1</Enviro><preset>1</preset><screenall>1</screenall><switchall>1</switchall>"
           "<sync>1</sync></AdvCfg></Local>";
}

void StartupFixture::StartPeer(const std::string& address, PeerZone peerZone)
{
    peer = std::make_unique<ControlPeer>(address, std::move(peerZone));
    // A failed assertion leaves only this function; Start still carries on after it.
    ASSERT_TRUE(peer->Start()) << "cannot serve on " << address;
}

void StartupFixture::StartLibrary()
{
    theApp.InitInstance();
}

// A peer the test started earlier is kept, and the address is then unused. The address does not
// reach the settings file; a test that changes it must also call WriteSettings first.
void StartupFixture::Start(const std::string& address)
{
    if (!peer)
        StartPeer(address, zone);
    StartLibrary();
    UiClock::Instance().SetManual(true, false);
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = HostProc;
    windowClass.lpszClassName = L"LumoraTestHost";
    RegisterClassEx(&windowClass);
    // The host covers the desktop as it is now, so a test that wants another size sets it before
    // Start.
    const SIZE desktop = HeadlessBackend::Current()->DesktopSize();
    host = CreateWindowEx(0, L"LumoraTestHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, desktop.cx, desktop.cy, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
}

void StartupFixture::ShowFirstDisplay()
{
    // Time moves in two steps, to 501 and then 1001 ms, with the queue emptied between them so the
    // first timer's work is done before the second is due.
    HeadlessBackend::Current()->AdvanceTime(501);
    PumpUntilIdle();
    HeadlessBackend::Current()->AdvanceTime(500);
    PumpUntilIdle();
}

CLumoraDlg* StartupFixture::Lumora() const
{
    return static_cast<CLumoraDlg*>(theApp.m_pMainWnd);
}

RECT StartupFixture::RectInHost(HWND window) const
{
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT origin{0, 0};
    ClientToScreen(host, &origin);
    // Both positions are in screen coordinates: a left edge at 110 with the host's client area
    // starting at 100 gives 10.
    OffsetRect(&rect, -origin.x, -origin.y);
    return rect;
}

int StartupFixture::LoggedLines(const std::string& part)
{
    std::ifstream file(WideToUtf8(CAppLogFile::GetInstance()->GetPath()));
    int count = 0;
    // A line counts once however often it holds the part; a file that cannot be opened gives 0.
    for (std::string text; std::getline(file, text);)
        count += text.find(part) != std::string::npos ? 1 : 0;
    return count;
}

std::vector<std::string> StartupFixture::ReceivedLines() const
{
    std::vector<std::string> lines;
    // Needs a peer, so call it only after Start or StartPeer.
    for (const ReceivedLine& line : peer->Text().Lines())
        lines.push_back(line.text);
    return lines;
}
