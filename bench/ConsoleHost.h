#pragma once
// The console started as a host starts it, headless, for the benchmarks that run it
// against the test control server on loopback: a fresh home whose settings name the
// server and its zone, the text client's settle pauses at 0 (they are the console's
// cadence, not its work), the manual clock, and a host window over a 1920 x 1080
// desktop.
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"
#include "peer/ControlPeer.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/WinUser.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace console_host {

// The application object initialised against `address` and the zone; returns the
// home made for the run, for Close.
inline std::filesystem::path Prepare(const char* address, const PeerZone& zone)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
    const std::filesystem::path home = ::mkdtemp(pattern.data());
    const auto data = home / "Documents" / "Corvane";
    std::filesystem::create_directories(data);
    std::ofstream(data / "Corvane.xml") << "<Local><IP>" << address << "</IP><Log>0</Log><AdvCfg DevIp=\"" << address
                                        << "\"><ZoneID>" << zone.zoneId << "</ZoneID><ZonePwd>" << zone.password
                                        << "</ZonePwd></AdvCfg></Local>";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("CORVANE_BACKEND", "headless", 1);
    NetTimings timings;
    timings.ConnectSettle = 0;
    timings.ServerSettle = 0;
    CLWNetClient::SetInstanceTimings(timings);
    theApp.InitInstance();
    UiClock::Instance().SetManual(true, false);
    return home;
}

// The host window, with the console started in it.
inline HWND Open()
{
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = L"BenchHost";
    RegisterClassEx(&windowClass);
    const HWND host = CreateWindowEx(0, L"BenchHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr,
                                     nullptr, nullptr, nullptr);
    InitLumora(0, 0, 1920, 1080, true, host);
    return host;
}

// Ends the console, its text client and the host window; the server is the caller's.
inline void Close(HWND host, const std::filesystem::path& home)
{
    UninitLumora();
    CLWNetClient::ReleaseInstance();
    if (host != nullptr)
        DestroyWindow(host);
    std::error_code ignored;
    if (!home.empty())
        std::filesystem::remove_all(home, ignored);
}

} // namespace console_host
