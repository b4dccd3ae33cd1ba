// The encoder tile's handling of the binary client's messages: follow-up requests
// and the download of Pendry.db from a loopback FTP server in active mode.
#include "BinaryTestSupport.h"
#include "LoopbackFtpServer.h"

#include "lumora/dataop/KTDatabaseDownload.h"
#include "lumora/dataop/KTMessages.h"
#include "lumora/dataop/KTProjectStore.h"
#include "tests/peer/BinaryPeer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr char kFtpAddress[] = "127.0.0.82";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which differs from the contents expected here.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Joins a tile hook, its window and a server. The hook is declared before the window because the
// window takes its address, and members are destroyed in reverse order, so the hook outlives the
// window that calls it.
class DatabaseDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep parallel runs apart; the removal below clears what an
        // earlier run with the same name left. The data folder itself is not created here, so the
        // download has to work without it.
        folder = std::filesystem::temp_directory_path() /
                 ("kt_download_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        hook.DataFolder = (folder / "data").wstring() + L"/";
        hook.MainWindow = owner.Handle();
        ASSERT_TRUE(server.Start());
        // Since 7 is odd, i * 7 runs through all 256 byte values, zero, CR and LF included. A
        // text-mode transfer or a stop at a zero byte would therefore change the result, and 70000
        // bytes do not fit in one 64 KiB block.
        for (int i = 0; i < 70000; ++i)
            database.push_back(static_cast<char>(i * 7));
        server.AddFile("/db/Pendry.db", database);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The port is picked in Start, so this is of use after SetUp has started the server.
    std::string Url(const std::string& path) const
    {
        return "ftp://reader:s3cret@" + std::string(kFtpAddress) + ":" + std::to_string(server.Port()) + path;
    }
    std::filesystem::path Target() const { return folder / "data" / "Pendry.db"; }

    std::filesystem::path folder;
    CKTEncoderTileHook hook;
    RecordingWindow owner{&hook};
    LoopbackFtpServer server{kFtpAddress, "reader", "s3cret"};
    std::string database;
};

TEST_F(DatabaseDownloadTest, TheDatabaseUrlMessageDownloadsIntoTheDataFolder)
{
    // The whole road: a database location reply reaches the tile's window.
    FedClient client;
    client.OwnerWindow = owner.Handle();
    ASSERT_TRUE(client.Feed(BinaryFrame(0x2005).U32(0).U8(0).Str(Url("/db/Pendry.db")).Bytes()));

    // Pumping inside the wait is what lets the hook see the posted address and begin the download;
    // the finished message comes back to the same window.
    ASSERT_TRUE(owner.WaitFor(UM_DATABASE_DOWNLOADED, 20000));
    EXPECT_EQ(ReadFile(Target()), database);
    EXPECT_EQ(hook.Ftp.FtpUser, "reader");
    EXPECT_EQ(hook.Ftp.FtpPath, "/db/Pendry.db");
    EXPECT_FALSE(std::filesystem::exists(Target().string() + ".part"));

    const auto commands = server.Commands();
    // In active mode the client names its own data port, so PORT or EPRT must appear and neither
    // passive command may.
    const auto active = std::find_if(commands.begin(), commands.end(), [](const std::string& c) {
        return c.rfind("PORT ", 0) == 0 || c.rfind("EPRT ", 0) == 0;
    });
    EXPECT_NE(active, commands.end());
    EXPECT_TRUE(std::none_of(commands.begin(), commands.end(), [](const std::string& c) {
        return c.rfind("PASV", 0) == 0 || c.rfind("EPSV", 0) == 0;
    }));
    EXPECT_NE(std::find(commands.begin(), commands.end(), "RETR /db/Pendry.db"), commands.end());
}

TEST_F(DatabaseDownloadTest, AFailedDownloadKeepsThePreviousDatabaseAndStillReports)
{
    std::filesystem::create_directories(folder / "data");
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the download starts.
    std::ofstream(Target(), std::ios::binary) << "previous";
    LRESULT result = 0;
    // Called directly instead of through the queue. The hook takes over the string, and result 1
    // says the message was handled, not that the file exists: the server answers 550 for this
    // path.
    ASSERT_TRUE(hook.HandleMessage(UM_BIN_DATABASE_URL, 0,
                                   reinterpret_cast<LPARAM>(new std::string(Url("/db/Missing.db"))), result));
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(owner.WaitFor(UM_DATABASE_DOWNLOADED, 20000));
    EXPECT_EQ(ReadFile(Target()), "previous");
    EXPECT_FALSE(std::filesystem::exists(Target().string() + ".part"));
}

TEST_F(DatabaseDownloadTest, AddressesThatFitNoFormStartNothing)
{
    LRESULT result = 0;
    // One address has the wrong scheme, the other has no path. Both are still consumed with result
    // 1, as is the null address below, but no thread is started.
    for (const char* url : {"http://127.0.0.82/db/Pendry.db", "ftp://127.0.0.82"}) {
        ASSERT_TRUE(hook.HandleMessage(UM_BIN_DATABASE_URL, 0, reinterpret_cast<LPARAM>(new std::string(url)), result));
        EXPECT_EQ(result, 1);
    }
    EXPECT_TRUE(hook.HandleMessage(UM_BIN_DATABASE_URL, 0, 0, result));
    EXPECT_EQ(hook.FtpThread, nullptr);
    // A message that is not the hook's own must come back as false, so that the window goes on
    // with it.
    EXPECT_FALSE(hook.HandleMessage(WM_USER + 1, 0, 0, result));
    EXPECT_TRUE(server.Commands().empty());
}

TEST(TileHookTest, LoginReplyAndLockedOutErrorSendTheirFollowUpRequests)
{
    UseInstallationSettings();
    BinaryPeer peer("127.0.0.83");
    ASSERT_TRUE(peer.Start());
    // This is the shared instance, not a local client, so its threads are stopped at the end of
    // the test.
    CKTNetClient* client = CKTNetClient::GetInstance();
    client->ServerAddress = L"127.0.0.83";
    client->ServerPort = peer.Port();
    ASSERT_EQ(client->ConnectAndLogin(), 1);

    CKTEncoderTileHook hook;
    LRESULT result = 0;
    // A refused log-in (3) and error 2 must send nothing; log-in result 0 and error 4 send one
    // request apiece. With the log-in frame of ConnectAndLogin that makes 1 + 2 = 3 frames.
    EXPECT_TRUE(hook.HandleMessage(UM_BIN_LOGIN_REPLY, 3, 0, result));
    EXPECT_TRUE(hook.HandleMessage(UM_BIN_REQUEST_ERROR, 0, 2, result));
    EXPECT_TRUE(hook.HandleMessage(UM_BIN_LOGIN_REPLY, 0, 0, result));
    EXPECT_TRUE(hook.HandleMessage(UM_BIN_REQUEST_ERROR, 0, 4, result));
    EXPECT_EQ(result, 1);
    // The request sent last is awaited, so the earlier ones have arrived when the frames are
    // counted.
    ASSERT_TRUE(peer.WaitForFrameId(CKTNetClient::AfterErrorRequest, 1, 2000));
    const auto frames = peer.Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].bytes, BinaryFrame(CKTNetClient::AfterLoginRequest).Bytes());
    EXPECT_EQ(frames[2].bytes, BinaryFrame(CKTNetClient::AfterErrorRequest).Bytes());
    client->StopThreads();
}
} // namespace
