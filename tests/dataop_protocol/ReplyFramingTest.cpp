// Reply blocks become single replies, in order, whatever the chunks look like. The
// replies here match no known heading, so the dispatch logs each one as unknown and
// the log shows what reached it.
#include "ProtocolTestSupport.h"

#include "lumora/dataop/LWNetClient.h"
#include "peer/TextPeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Receives chunks straight into the client, so the chunk layout is exact.
class ChunkFedClient : public CLWNetClient {
public:
    void Feed(const std::string& chunk) { ASSERT_TRUE(ReceiveChunk(chunk.data(), static_cast<int>(chunk.size()))); }
    int Buffered() const { return ReceiveLength; }
    // Writes short blocks over every buffered byte but the last three, which a
    // terminator completed by the next chunk may start with. A search that looks at
    // those bytes again finds the blocks.
    void PlantBlocksInTheSearchedBytes()
    {
        static constexpr char kPlanted[] = "y\r\n\r\n";
        for (int at = 0; at + 3 < ReceiveLength; ++at)
            ReceiveBuffer[static_cast<size_t>(at)] = kPlanted[at % 5];
    }
};

struct ChunkCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> replies;
};

} // namespace

TEST(ReplyFraming, RepliesReachTheDispatchInOrder)
{
    const std::vector<ChunkCase> cases = {
        {"two blocks, terminator at offset 4", {"abcd\r\n\r\nefgh\r\n\r\n"}, {"abcd", "efgh"}},
        {"two blocks, terminator at offset 2", {"ab\r\n\r\ncdefgh\r\n\r\n"}, {"ab", "cdefgh"}},
        {"block over three chunks", {"par", "tial\r\n", "\r\n"}, {"partial"}},
        {"terminator split across chunks", {"alpha\r\n\r", "\nbeta\r\n\r\n"}, {"alpha", "beta"}},
        {"semicolons", {"a;;b; c ;\r\n\r\n"}, {"a", "b", " c "}},
        {"outer blanks trimmed", {"  one;two  \r\n\r\n"}, {"one", "two"}},
        {"only separators", {";;\r\n\r\nlast\r\n\r\n"}, {"last"}},
        {"zero byte inside a reply", {std::string("ab\0cd\r\n\r\nnext\r\n\r\n", 17)}, {"ab", "next"}},
    };
    for (const ChunkCase& each : cases) {
        SCOPED_TRACE(each.name);
        LogCapture log;
        ChunkFedClient client;
        for (const std::string& chunk : each.chunks)
            client.Feed(chunk);
        EXPECT_EQ(log.UnknownReplies(), each.replies);
        EXPECT_EQ(client.Buffered(), 0);
    }
}

TEST(ReplyFraming, IncompleteBlockWaitsForTheChunkThatEndsIt)
{
    LogCapture log;
    ChunkFedClient client;
    client.Feed("first\r\n\r\nseco");
    EXPECT_EQ(log.UnknownReplies(), (std::vector<std::string>{"first"}));
    client.Feed("nd\r\n");
    EXPECT_EQ(log.UnknownReplies().size(), 1u);
    client.Feed("\r\n");
    EXPECT_EQ(log.UnknownReplies(), (std::vector<std::string>{"first", "second"}));
}

// A block is dispatched with the chunk that completes it wherever its terminator
// lies, also when the start of the next block follows in the same chunk.
TEST(ReplyFraming, ACompleteBlockIsDispatchedAtOnceWhateverItsOffset)
{
    for (const std::string block : {"a", "ab", "abc", "abcd", "abcde", "abcdef", "abcdefg"}) {
        for (const std::string next : {"", "n", "ne", "nex"}) {
            SCOPED_TRACE(block + "|" + next);
            LogCapture log;
            ChunkFedClient client;
            client.Feed(block + "\r\n\r\n" + next);
            EXPECT_EQ(log.UnknownReplies(), (std::vector<std::string>{block}));
            EXPECT_EQ(client.Buffered(), static_cast<int>(next.size()));
        }
    }
}

// Each chunk is searched once; a terminator cut anywhere after a long search is still found.
TEST(ReplyFraming, ATerminatorCutAfterALongSearchIsFound)
{
    const std::string terminator = "\r\n\r\n";
    for (size_t cut = 0; cut <= terminator.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " terminator bytes");
        LogCapture log;
        ChunkFedClient client;
        const std::string body(300000, 'x');
        for (size_t at = 0; at < body.size(); at += 1000)
            client.Feed(body.substr(at, 1000));
        client.Feed(terminator.substr(0, cut) + (cut == terminator.size() ? "ok" : ""));
        client.Feed(terminator.substr(cut) + (cut == terminator.size() ? "\r\n\r\n" : ""));
        const std::vector<std::string> replies = log.UnknownReplies();
        ASSERT_FALSE(replies.empty());
        EXPECT_EQ(replies[0].find_first_not_of('x'), std::string::npos);
        EXPECT_EQ(client.Buffered(), 0);
    }
}

// A block arriving in many chunks costs each chunk its own length, however much of
// the block is buffered: bytes searched once are never looked at again.
TEST(ReplyFraming, EachChunkIsSearchedOnlyWhereItCanCompleteABlockEnd)
{
    for (const size_t chunkSize : {size_t{1}, size_t{5}, size_t{1000}}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunkSize) + " bytes");
        LogCapture log;
        ChunkFedClient client;
        // What follows a block is searched as it arrives, as a chunk of its own is.
        client.Feed("first\r\n\r\nx");
        constexpr int kChunks = 40;
        for (int chunk = 0; chunk < kChunks; ++chunk) {
            client.PlantBlocksInTheSearchedBytes();
            client.Feed(std::string(chunkSize, 'x'));
        }
        EXPECT_EQ(log.UnknownReplies(), (std::vector<std::string>{"first"})) << "searched bytes were searched again";
        EXPECT_EQ(client.Buffered(), static_cast<int>(1 + kChunks * chunkSize));
        // The three bytes that the next chunk may complete a terminator with are searched again.
        client.PlantBlocksInTheSearchedBytes();
        client.Feed("\r\n\r");
        client.PlantBlocksInTheSearchedBytes();
        client.Feed("\n");
        EXPECT_EQ(client.Buffered(), 0);
    }
}

TEST(ReplyFraming, BlocksOfMegabytesArriveWhole)
{
    LogCapture log;
    ChunkFedClient client;
    const std::string big(3 * 1024 * 1024, 'x');
    for (size_t at = 0; at < big.size(); at += 0x20000)
        client.Feed(big.substr(at, 0x20000));
    client.Feed("\r\n\r\nok\r\n\r\n");
    const std::vector<std::string> replies = log.UnknownReplies();
    // The log shows the start of each reply; that the block was not dropped shows
    // that it went through whole.
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].find_first_not_of('x'), std::string::npos);
    EXPECT_EQ(replies[1], "ok");
    EXPECT_EQ(log.Text().find("dropped"), std::string::npos);
    EXPECT_EQ(client.Buffered(), 0);
}

TEST(ReplyFraming, ABufferFullAtTheLimitWithoutABlockEndStartsAfresh)
{
    LogCapture log;
    ChunkFedClient client;
    const int held = CLWNetClient::kReplyLimit - 50;
    client.Feed(std::string(held, 'x'));
    client.Feed(std::string(100, 'y'));
    EXPECT_EQ(client.Buffered(), 100);
    EXPECT_NE(log.Text().find("receive buffer full without a complete frame; " + std::to_string(held) +
                              " bytes dropped"),
              std::string::npos);
    client.Feed("\r\n\r\nok\r\n\r\n");
    EXPECT_EQ(log.UnknownReplies(), (std::vector<std::string>{std::string(100, 'y'), "ok"}));
}

// After the buffer started afresh, the search starts at its new front.
TEST(ReplyFraming, ABlockRightAfterTheFreshStartIsFound)
{
    LogCapture log;
    ChunkFedClient client;
    const int chunk = 0x20000;
    for (int held = 0; held + chunk < CLWNetClient::kReplyLimit; held += chunk)
        client.Feed(std::string(chunk, 'x'));
    client.Feed("ab\r\n\r\n" + std::string(chunk, 'z'));
    EXPECT_EQ(log.UnknownReplies(), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(client.Buffered(), chunk);
}

TEST(ReplyFraming, OversizeReassemblyIsDroppedWhole)
{
    LogCapture log;
    CLWNetClient client;
    const size_t over = CLWNetClient::kReplyLimit + 1;
    client.OnReceiveText(std::string(over, 'z').c_str());
    client.OnReceiveText("after\r\n\r\n");
    EXPECT_EQ(log.UnknownReplies(), (std::vector<std::string>{"after"}));
    EXPECT_NE(log.Text().find("reply text of " + std::to_string(over) + " characters dropped"), std::string::npos);
}

TEST(ReplyFraming, BlocksCutOverTheWireArriveInOrder)
{
    LogCapture log;
    TextPeer peer("127.0.0.34");
    ASSERT_TRUE(peer.Start());
    CLWNetClient client;
    client.SetTimings(FastTimings());
    ASSERT_EQ(client.Connect("127.0.0.34", TextPeer::kPort), 1);
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 1000));

    peer.SendRaw("first\r\n\r\nseco");
    ASSERT_TRUE(log.WaitForUnknownReplies(1, 2000));
    peer.SendRaw("nd;third\r\n\r\nfourth\r\n\r\n");
    ASSERT_TRUE(log.WaitForUnknownReplies(4, 2000));
    EXPECT_EQ(log.UnknownReplies(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
}
