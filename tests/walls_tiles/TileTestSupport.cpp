/*
 * Builds and takes down the world the tile and strip tests run in: a black top-level host with
 * three child buttons, a temporary data folder and, on request, one encoder and one strip.
 * Messages from WM_USER upward that reach the host are counted in one process-wide map, which
 * SetUp empties and Posted reads. Much of the work arrives through the UI queue, so the helpers
 * pump it before they look at a result. MakeRowStrip needs the host from SetUp, and TearDown
 * removes the strip before that host.
 */
#include "tests/walls_tiles/TileTestSupport.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Time.h"
#include "platform/ui/UiClock.h"
#include "tests/platform_support/ManualTickCount.h"

#include <cstdlib>
#include <map>

namespace tiles_test {

namespace {

// The window procedure is a free function with no fixture to write to, so the counts live here and
// outlast a case. Without the clear in SetUp, one case would see the counts of the case before it.
std::map<UINT, int>& PostedCounts()
{
    static std::map<UINT, int> counts;
    return counts;
}

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER)
        ++PostedCounts()[message];
    // The window class has no background brush, so the default handling would leave the host
    // unpainted. Returning 1 reports the erase as done.
    if (message == WM_ERASEBKGND) {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 1;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

std::string StreamUrl(const char* address)
{
    return std::string("http://") + address + "/stream";
}

// The texts go into the JSON unescaped, so a name, alias or address must hold no quote or
// backslash. An empty list gives "[]".
void LoadEncoders(const std::vector<Encoder>& encoders)
{
    std::string json = "[";
    for (const Encoder& encoder : encoders) {
        // A size above 1 means an entry already follows the opening bracket, so the comma comes
        // only from the second encoder on.
        if (json.size() > 1)
            json += ",";
        json += R"({"deviceType": "Transmitter", "trueName": ")" + encoder.name + R"(", "aliasName": ")" +
                encoder.alias + R"(", "ip": ")" + encoder.address + R"(", "online": )" +
                (encoder.online ? "true" : "false") + "}";
    }
    json += "]";
    CJsonDataManager::GetInstance()->SetDeviceJson(json.c_str());
}

TxTileEntry Entry(const Encoder& encoder)
{
    TxTileEntry entry;
    entry.TrueName = encoder.name;
    entry.AliasName = encoder.alias;
    entry.Address = encoder.address;
    entry.Online = encoder.online ? 1 : 0;
    return entry;
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (;;) {
        PumpUntilIdle();
        // The condition is tested before the time limit, so even a wait of 0 milliseconds pumps
        // and tests once.
        if (condition())
            return true;
        // The UI clock may be manual: the real time bounds the wait.
        if (UiClock::Instance().IsManual())
            UiClock::Instance().Advance(5);
        if (GetTickCount64() > end)
            return false;
        Sleep(5);
    }
}

long Pixel(HWND window, int x, int y)
{
    return HeadlessBackend::Current()->PixelAt(window, x, y);
}

CRect WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return CRect(rect);
}

void SaveScreenshot(HWND window, const char* name)
{
    PumpUntilIdle();
    HeadlessBackend::Current()->SaveWindowPng(window, std::string(CORVANE_SCREENSHOT_DIR) + "/" + name);
}

void ShowStatusPictures(VideoListDlg& strip)
{
    for (const auto& tile : strip.Tiles) {
        // The preview stops before the tile is invalidated, so the repaint delivered by the final
        // pump finds it stopped.
        tile->Preview.StopPreview();
        tile->Invalidate();
    }
    PumpUntilIdle();
}

void TileTest::SetUp()
{
    // After a console case of this program the clock may already be manual.
    ServeTickCountFromManualClock();
    HeadlessBackend::Current()->SetDesktopSize({1920, 1080});
    theApp.ScaleX = 1.0f;
    theApp.ScaleY = 1.0f;
    theApp.DpiZoom = 1.0f;
    theApp.OperateTxIntervalTime = 500;
    theApp.SkinFolder = Utf8ToWide(std::string(CORVANE_SOURCE_DIR) + "/resources/Skin/");
    char folder[] = "/tmp/tiles-test-XXXXXX";
    // mkdtemp writes the unique suffix into its argument, which is why the template is a writable
    // array. The result has no trailing slash; it is added for DataFolder because users append a
    // bare file name to it.
    dataFolder = mkdtemp(folder);
    theApp.DataFolder = Utf8ToWide(dataFolder + "/");
    CAppLogFile::GetInstance()->SetPath(Utf8ToWide(dataFolder + "/app.log"));
    PostedCounts().clear();

    // A class name can be registered only once per process, so the static initializer does it in
    // the first SetUp alone.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{sizeof windowClass, 0, HostProc, 0, 0, nullptr, nullptr, nullptr,
                                nullptr, nullptr, L"TileTestHost", nullptr};
        return RegisterClassEx(&windowClass) != 0;
    }();
    (void)registered;
    host = CreateWindowEx(0, L"TileTestHost", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1920, 1080,
                          nullptr, nullptr, nullptr, nullptr);
    const struct {
        int id;
        RECT rect;
    } buttons[] = {{1013, {71, 900, 162, 1063}}, {1016, {1763, 900, 1854, 1063}}, {1031, {167, 860, 300, 880}}};
    // The table holds edges while CreateWindowEx takes sizes: button 1013 becomes 162 - 71 = 91
    // wide and 1063 - 900 = 163 high. For a child window the menu argument carries the id that
    // GetDlgItem looks up.
    for (const auto& button : buttons)
        CreateWindowEx(0, L"Button", L"", WS_CHILD | WS_VISIBLE, button.rect.left, button.rect.top,
                       button.rect.right - button.rect.left, button.rect.bottom - button.rect.top, host,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)), nullptr, nullptr);
    EnableWindow(GetDlgItem(host, 1016), FALSE);
    hostWindow = CWnd::FromHandle(host);
    PumpUntilIdle();
}

void TileTest::TearDown()
{
    // The strip has the host as its parent, and destroying the host would destroy the strip's
    // windows under a live object.
    strip.reset();
    DestroyWindow(host);
    encoder.reset();
    PumpUntilIdle();
    // The log path leaves the folder before the folder is deleted.
    CAppLogFile::GetInstance()->SetPath(L"");
    std::system(("rm -rf " + dataFolder).c_str());
}

void TileTest::StartEncoder(int width, int height)
{
    EncoderOptions options;
    options.address = kEncoderAddress;
    options.width = width;
    options.height = height;
    options.frameCount = 1;
    encoder = std::make_unique<EncoderServer>(options);
}

void TileTest::MakeRowStrip()
{
    strip = std::make_unique<CVideoListLWDlg>();
    ASSERT_TRUE(strip->Create(hostWindow));
    // MoveWindow takes a width and height, here 1586 by 197.
    strip->MoveWindow(167, 883, 1753 - 167, 1080 - 883, TRUE);
    strip->ShowWindow(SW_SHOW);
    strip->ResetStrip();
    PumpUntilIdle();
}

int TileTest::Posted(UINT message) const
{
    // Looking up with find keeps a query from adding an entry; a message never seen counts as 0.
    const auto found = PostedCounts().find(message);
    return found == PostedCounts().end() ? 0 : found->second;
}

CWnd* TileTest::Button(int id) const
{
    return hostWindow->GetDlgItem(id);
}

} // namespace tiles_test
