// The binary client's messages to a tile reach the tile's hook first: a database
// address downloads through the tile into the data folder, any other address is
// refused, and the address text is freed either way.
#include "tests/walls_tiles/ConsoleTiles.h"

#include "LoopbackFtpServer.h"
#include "lumora/dataop/KTMessages.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tiles_test {
namespace {

constexpr char kFtpAddress[] = "127.0.0.165";

using TileHook = ConsoleTiles;

TEST_F(TileHook, ADatabaseAddressDownloadsThroughTheTile)
{
    LoopbackFtpServer server{kFtpAddress, "reader", "s3cret"};
    ASSERT_TRUE(server.Start());
    server.AddFile("/db/Pendry.db", "database bytes");
    StartConsole();
    CWndStatic* tile = StripTile("Enc1");
    const std::filesystem::path target = WideToUtf8(theApp.DataFolder) + "Pendry.db";

    EXPECT_EQ(tile->SendMessage(UM_BIN_DATABASE_URL, 0, reinterpret_cast<LPARAM>(new std::string("http://127.0.0.165/x"))),
              1) << "taken by the hook, refused, freed";
    const std::string url = "ftp://reader:s3cret@" + std::string(kFtpAddress) + ":" + std::to_string(server.Port()) +
                            "/db/Pendry.db";
    EXPECT_EQ(tile->SendMessage(UM_BIN_DATABASE_URL, 0, reinterpret_cast<LPARAM>(new std::string(url))), 1);
    ASSERT_TRUE(PumpUntil([&] { return !tile->BinaryHook.IsDownloading() && std::filesystem::exists(target); }, 20000));
    std::ifstream file(target);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "database bytes");
    EXPECT_EQ(tile->SendMessage(UM_BIN_DATABASE_URL, 0, 0), 1) << "no address";
}

} // namespace
} // namespace tiles_test
