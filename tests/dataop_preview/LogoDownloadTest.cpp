// The logo download against a scripted server: which bodies become logo.png, which
// leave an earlier logo alone, and the result message to the main window.
#include "lumora/dataop/LogoDownloadJob.h"
#include "lumora/foundation/TextHelpers.h"

#include "tests/dataop_preview/HeadlessWindows.h"
#include "tests/dataop_preview/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

constexpr char kServer[] = "127.0.0.64";
constexpr char kNobody[] = "127.0.0.65";
const std::string kOldLogo = "the logo of an earlier run";

// The wParam of the last result message, with -1 for none yet; the results themselves are 0 and 1.
// Download resets it before each run.
std::atomic<long> g_result{-1};

LRESULT MainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_LOGO_DOWNLOADED) {
        g_result = static_cast<long>(wParam);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A PNG-shaped body of the given size: it ends with the trailer of every PNG file.
std::string PngBody(size_t bytes)
{
    // The bytes rise in steps of 7 and repeat after 256, so a block shifted by less than that does
    // not compare equal.
    std::string body(bytes, '\x11');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    // Needs a body of at least four bytes: with fewer, size() - 4 wraps to a huge position and
    // replace throws.
    body.replace(body.size() - 4, 4, "\xAE\x42\x60\x82");
    return body;
}

struct LogoCase {
    const char* name;
    std::optional<std::string> reply; // nothing: no server
    long wParam;
    bool written;                      // logo.png holds the body afterwards
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const LogoCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Reply(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class LogoDownloadTest : public ::testing::TestWithParam<LogoCase> {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name into its argument, so this has to be a writable array. The
        // slash is added because file names are appended directly.
        char folder[] = "/tmp/logo-test-XXXXXX";
        dataFolder = std::string(mkdtemp(folder)) + "/";
        WNDCLASSEXW windowClass{sizeof windowClass, 0, MainWindow, 0, 0, nullptr, nullptr, nullptr,
                                nullptr, nullptr, L"LogoTestMain", nullptr};
        RegisterClassEx(&windowClass);
        mainWindow = CreateWindowEx(0, L"LogoTestMain", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(mainWindow);
        std::system(("rm -rf " + dataFolder).c_str());
    }
    std::string Logo() const
    {
        std::ifstream file(dataFolder + "logo.png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Runs one download on its own thread and returns the value posted to the main window, or -1
    // if none came within two seconds.
    long Download(const char* address)
    {
        g_result = -1;
        auto job = GetLogoHttpSocket();
        char url[128];
        std::snprintf(url, sizeof url, kLogoUrlFormat, address);
        job->LogoUrl = url;
        job->DataFolder = Utf8ToWide(dataFolder);
        job->NotifyWindow = mainWindow;
        // release() gives up ownership, so the job must not be touched here once the thread has
        // it.
        std::thread download(LogoDownloadThread, job.release());
        download.join();
        // The window belongs to this thread, so MainWindow gets its message while WaitFor pumps
        // here, after the join.
        EXPECT_TRUE(headless_windows::WaitFor([] { return g_result != -1; }, 2000));
        return g_result;
    }

    std::string dataFolder;
    HWND mainWindow = nullptr;
};

TEST_P(LogoDownloadTest, WritesOnlyACompletePicture)
{
    const LogoCase& c = GetParam();
    // The temporary stream is closed at the end of this statement, so the old logo is on disk
    // before the download starts.
    std::ofstream(dataFolder + "logo.png", std::ios::binary) << kOldLogo;
    // Without a reply no server is started and the download goes to kNobody, which covers the
    // failed connection.
    std::optional<LoopbackHttpServer> server;
    if (c.reply)
        server.emplace(kServer, [&](int fd, const std::string&) { LoopbackHttpServer::SendAll(fd, *c.reply); });
    EXPECT_EQ(Download(c.reply ? kServer : kNobody), c.wParam);
    if (c.written) {
        const size_t header = c.reply->find("\r\n\r\n") + 4;
        // Comparing inside EXPECT_TRUE keeps a failure from printing 40000 binary bytes.
        EXPECT_TRUE(Logo() == c.reply->substr(header)) << "logo.png holds exactly the body";
    } else {
        EXPECT_EQ(Logo(), kOldLogo);
    }
    if (server) {
        ASSERT_EQ(server->Requests().size(), 1u);
        // rfind with position 0 can match at the start only, so this is a prefix test.
        EXPECT_EQ(server->Requests()[0].rfind("GET /customization/logoforwindows.png HTTP/1.1\r\n", 0), 0u);
    }
}

// TooLarge ends with a proper trailer, so its size alone must get it refused; ThreeBytes is one
// byte short of the trailer. The last argument builds test names, for which GoogleTest accepts
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bodies, LogoDownloadTest,
    ::testing::Values(LogoCase{"Png", Reply("200 OK", PngBody(40000)), 1, true},
                      LogoCase{"NotFound", Reply("404 Not Found", "<html>no logo</html>"), 0, false},
                      LogoCase{"TooLarge", Reply("200 OK", PngBody(150000)), 0, false},
                      LogoCase{"ThreeBytes", Reply("200 OK", "\x42\x60\x82"), 0, false},
                      LogoCase{"NoServer", std::nullopt, 0, false}),
    [](const ::testing::TestParamInfo<LogoCase>& info) { return std::string(info.param.name); });

} // namespace
