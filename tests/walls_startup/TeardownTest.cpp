// The page goes while others still talk to it: payloads queued for it are freed,
// a receive thread waiting for it never blocks a new connection, and a host that
// ends leaves no thread of the library behind.
#include "StartupFixture.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/base/Folders.h"
#include "tests/platform_support/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Teardown = StartupFixture;

// Posts the notifications that carry heap payloads to whatever window `target`
// names, keeping (and freeing) each payload whose post fails. It posts while it has
// budget, so the UI thread's queue stays bounded.
class NotificationFlood {
public:
    NotificationFlood()
        : m_thread([this] {
              while (!m_stop) {
                  if (budget.load() <= 0) {
                      std::this_thread::sleep_for(std::chrono::microseconds(100));
                      continue;
                  }
                  const HWND window = target.load();
                  auto vscene = std::make_unique<VsceneWindowReply>();
                  if (PostMessage(window, UM_VSCENE_EVENT, 2, reinterpret_cast<LPARAM>(vscene.get())))
                      vscene.release();
                  auto wscene = std::make_unique<WsceneWindowReply>();
                  if (PostMessage(window, UM_WSCENE2_EVENT, 1, reinterpret_cast<LPARAM>(wscene.get())))
                      wscene.release();
                  auto name = std::make_unique<std::string>("Enc1");
                  if (PostMessage(window, UM_DEVICE_ONLINE_NOTIFY, reinterpret_cast<WPARAM>(name.get()), 1))
                      name.release();
                  --budget;
                  ++posts;
              }
          })
    {
    }
    ~NotificationFlood()
    {
        m_stop = true;
        m_thread.join();
    }

    std::atomic<HWND> target{nullptr};
    std::atomic<int> budget{0};
    std::atomic<int> posts{0};

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Leaks show in LeakSanitizer's report when the program ends.
TEST_F(Teardown, PagesThatGoDuringAFloodOfNotificationsLeaveNoPayloadBehind)
{
    Start();
    NotificationFlood flood;
    for (int round = 0; round < 4; ++round) {
        InitLumora(0, 0, 1920, 1080, true, host);
        ASSERT_NE(Lumora(), nullptr);
        flood.target = Lumora()->GetSafeHwnd();
        const int before = flood.posts;
        // Handled while the page lives...
        flood.budget = 75;
        ASSERT_TRUE(PumpUntil([&] { return flood.posts >= before + 75; }, 10000));
        // ...and still queued when it goes.
        flood.budget = 75;
        // Waited for without serving the UI thread.
        ASSERT_TRUE(WaitUntil([&] { return flood.posts >= before + 150; }, 10000));
        if (round % 2 == 0)
            UninitLumora();
    }
    UninitLumora();
}

std::string LogText()
{
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(theApp.LogFolder)) {
        std::ifstream in(entry.path());
        std::stringstream content;
        content << in.rdbuf();
        text += content.str();
    }
    return text;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Polls the log without serving the UI thread.
bool WaitUntilLogged(const std::string& line, size_t count)
{
    return WaitUntil([&] { return Count(LogText(), line) >= count; }, 10000);
}

TEST_F(Teardown, ANewConnectionWhileTheReceiveThreadWaitsToCloseTheWallWindowsFinishes)
{
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; }, 5000));
    ASSERT_EQ(Count(LogText(), "recv vscene json string!"), 1u);

    // A new vscene list: the receive thread asks the UI thread to close the wall
    // windows and waits, while the UI thread is busy elsewhere.
    std::ifstream list(std::string(CORVANE_TEST_DATA) + "/zone_sample/vscenes.json");
    std::stringstream json;
    json << list.rdbuf();
    peer->Text().SendReply("vscene json string:\r\n" + json.str());
    ASSERT_TRUE(WaitUntilLogged("recv vscene json string!", 2));

    Lumora()->ConnectCenterDevice();
    // The new link counts as connected once the server has answered on it.
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->Connecting == 0 && Lumora()->GetConnectState() == 1; }, 5000));
    EXPECT_EQ(peer->Text().AcceptTimes().size(), 2u);
}

} // namespace

namespace {

constexpr const char* kHostAddress = "127.0.0.100";

// Every thread but this one, by name.
void CountThreadsAtExit()
{
    const std::string self = std::to_string(::gettid());
    int left = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        if (entry.path().filename() == self)
            continue;
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        std::fprintf(stderr, "thread left at exit: %s\n", name.c_str());
        ++left;
    }
    if (left != 0)
        ::_exit(4);
}

// What a host does: load the library, show the page, let it connect, end.
[[noreturn]] void RunHost(const std::filesystem::path& home, const std::string& library)
{
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    std::atexit(&CountThreadsAtExit);
    auto* server = new ControlPeer(kHostAddress,
                                   PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_sample"));
    if (!server->Start())
        ::_exit(2);
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        ::_exit(3);
    auto init = reinterpret_cast<void (*)(int, int, int, int, bool, HWND)>(::dlsym(handle, "InitLumora"));
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = L"LibraryHost";
    RegisterClassEx(&windowClass);
    const HWND host = CreateWindowEx(0, L"LibraryHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr,
                                     nullptr, nullptr, nullptr);
    init(0, 0, 1920, 1080, true, host);
    if (!PumpUntil([&] { return server->Text().Lines().size() >= 6; }, 10000))
        ::_exit(5);
    server->Stop();
    delete server;
    std::exit(0);
}

TEST(LibraryHost, AHostThatConnectsAndEndsLeavesNoThreadOfTheLibrary)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer keeps threads of its own; the count is checked in the other builds";
#endif
    const std::string library = WideToUtf8(GetModuleFileFolder()) + "/libvantry.so";
    ASSERT_TRUE(std::filesystem::exists(library));
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-host-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    const std::filesystem::path data = root / "home" / "Documents" / "Corvane";
    std::filesystem::create_directories(data);
    std::ofstream(data / "Corvane.xml") << "<Local><IP>" << kHostAddress
                                        << "</IP><Log>0</Log><AdvCfg DevIp=\"" << kHostAddress
                                        << "\"><ZoneID>Lobby</ZoneID><ZonePwd>lobby2024</ZonePwd></AdvCfg></Local>";
    const pid_t child = ::fork();
    if (child == 0)
        RunHost(root / "home", library);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2 no server, 3 no library, 4 threads left, 5 no connection, 23 leaks";
}

} // namespace
