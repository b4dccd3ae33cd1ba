// Cutting the received bytes into frames, and refusing frames whose lengths lie.
#include "BinaryTestSupport.h"

#include "lumora/dataop/KTDataTable.h"
#include "lumora/dataop/KTFrameReader.h"
#include "lumora/dataop/KTMessages.h"
#include "lumora/dataop/KTProjectStore.h"
#include "tests/peer/BinaryPeer.h"

#include <gtest/gtest.h>

namespace {

// The window is declared before the client and so outlives it. The store is a shared instance and
// is reset so that no test sees what another left.
class FramingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KTProjectStore::GetInstance()->Reset();
        client.OwnerWindow = owner.Handle();
    }

    RecordingWindow owner;
    FedClient client;
};

TEST_F(FramingTest, FramesAreHandledOnceCompleteWhateverTheChunks)
{
    // The second number of the body, 1 or 2, comes back as wParam and tells the two frames apart.
    // Both rounds together must give 1, 2, 1, 2.
    const std::string a = BinaryFrame(0x211E).U32(0).U32(1).U32(0).Bytes();
    const std::string b = BinaryFrame(0x211E).U32(0).U32(2).U32(0).Bytes();
    const std::string both = a + b;
    // Byte by byte, then two frames in one chunk.
    for (const char byte : both)
        ASSERT_TRUE(client.Feed(std::string(1, byte)));
    ASSERT_TRUE(client.Feed(both));
    owner.Pump();
    const auto replies = owner.MessagesOf(UM_BIN_REPLY_211E);
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0].wParam, 1u);
    EXPECT_EQ(replies[1].wParam, 2u);
    EXPECT_EQ(replies[3].wParam, 2u);
    EXPECT_EQ(client.Buffered(), 0);
}

TEST_F(FramingTest, AHeaderWithAnImpossibleLengthEndsTheConnection)
{
    // The lengths are too small or too large, and 0xFFFFFFFF would be -1 if read as a signed int.
    // The stream cannot be cut further after such a header, so the client gives up the link and
    // empties its buffer.
    for (const uint32_t total : {0u, 23u, 0x20000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(total);
        FedClient fresh;
        // Set by hand so that the fall back to 0 can be seen.
        fresh.LoggedIn = 1;
        EXPECT_FALSE(fresh.Feed(BinaryFrame(0x2001).U32(0).BytesWithTotal(total)));
        EXPECT_EQ(fresh.Buffered(), 0);
        EXPECT_EQ(fresh.LoggedIn, 0);
    }
}

TEST_F(FramingTest, BodiesThatRunPastTheirFrameAreRefused)
{
    // Names are stored for scenes of the project alone, so without these marks the scene frame at
    // the end would prove nothing.
    KTDataTable::GetInstance()->MarkScenePresent(1);
    KTDataTable::GetInstance()->MarkScenePresent(2);
    const std::string frames[] = {
        // A text length below its own four bytes, and one past the frame.
        BinaryFrame(0x2005).U32(0).U8(0).U32(3).Bytes(),
        BinaryFrame(0x2005).U32(0).U8(0).U32(200).Raw("ftp://short").Bytes(),
        // Element counts past the frame.
        BinaryFrame(0x2105).Addr(0, "a", 1, 2).U8(3).U32(1).U32(1).Bytes(),
        BinaryFrame(0x1104).Str("a").U32(1).U32(2).U8(200).U32(1).U32(1).Bytes(),
        BinaryFrame(0x211C).Addr(0, "a", 1, 2).U8(9).U32(0).U32(1).Bytes(),
        // A sensor record text longer than the frame.
        BinaryFrame(0x200A).Addr(0, "a", 1, 2).U8(1).U32(1).U8(0).U32(0x7FFFFFFF).Bytes(),
        // Truncated fixed fields.
        BinaryFrame(0x2103).U32(0).Str("a").U32(1).Bytes(),
        BinaryFrame(0x2801).Str("x").U32(1).Bytes(),
        BinaryFrame(0x210E).U32(0).Str("a").Bytes(),
        // The second scene record runs past the end: the first one stays.
        BinaryFrame(0x2007).U32(0).U8(2).U8(1).U8(0).ListText("kept").U8(2).U8(0).U32(50).Raw("cut").Bytes(),
    };
    // Here the header's total is right and just the body lies, so the next frame can still be
    // found and the connection stays: Feed returns true, unlike for a bad header.
    for (const std::string& frame : frames)
        ASSERT_TRUE(client.Feed(frame));
    owner.Pump();
    EXPECT_TRUE(owner.Messages().empty());
    // The 0x2105 frame announces three pairs and holds one. Even that one must not be stored, so
    // the count has to be checked before the first pair is used.
    EXPECT_TRUE(KTDataTable::GetInstance()->GetSensors().empty());
    EXPECT_EQ(KTDataTable::GetInstance()->GetSceneNames(), (std::map<int, std::wstring>{{1, L"kept"}}));
    EXPECT_EQ(client.Buffered(), 0);
}

TEST(FrameReaderTest, ReadsStopAtTheFrameEnd)
{
    // The reader gets the whole frame, yet its first read gives 7, the first number after the
    // header.
    const std::string frame = BinaryFrame(0x1).U32(7).Str("ab").U8(9).Bytes();
    CKTFrameReader reader(frame.data(), static_cast<int>(frame.size()));
    DWORD number = 0;
    std::string text;
    BYTE byte = 0;
    EXPECT_TRUE(reader.ReadU32(number));
    EXPECT_TRUE(reader.ReadStr(text));
    EXPECT_TRUE(reader.ReadU8(byte));
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(byte, 9);
    // Nothing is left after the three fields, so this read fails and marks the reader as failed.
    // The check below then refuses even zero elements, which need no room.
    EXPECT_FALSE(reader.ReadU8(byte));
    EXPECT_TRUE(reader.Failed());
    // Once failed, it stays failed.
    EXPECT_FALSE(reader.HasRoomFor(0, 8));
}
} // namespace
