// Every reply id of the binary protocol, handed to the client's receive path as
// the binary peer builds it, with the messages it posts and the stores it changes.
#include "BinaryTestSupport.h"

#include "lumora/dataop/KTDataTable.h"
#include "lumora/dataop/KTMessages.h"
#include "lumora/dataop/KTProjectStore.h"
#include "tests/peer/BinaryPeer.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// The window outlives the client, because it is declared first. The project store is shared by the
// whole process, so it is reset before each test.
class ReplyTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KTProjectStore::GetInstance()->Reset();
        client.OwnerWindow = owner.Handle();
    }

    // Pumps right after feeding, so posted messages are in the record when this returns. A failed
    // ASSERT leaves this helper only; the test itself runs on.
    void Feed(const std::string& bytes)
    {
        ASSERT_TRUE(client.Feed(bytes));
        owner.Pump();
    }

    RecordingWindow owner;
    FedClient client;
};

// One reply frame and the single message it must cause; the name marks the case in a failure
// report.
struct MessageCase {
    const char* name;
    std::string frame;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

TEST_F(ReplyTableTest, RepliesPostTheirMessages)
{
    // In 0x2004 replies the error text depends on the request and its code: for 0x1001 the codes
    // 1, 2 and 3 become 1, 2 and 4 in lParam, while code 2 for 0x1002 becomes 3. An unknown code,
    // a marker byte other than 1 or a failed reply gives wParam 1 and lParam 0. Failed status and
    // power replies still post, with both values 0, so that the asker gets an answer.
    const MessageCase cases[] = {
        {"log-in refused", BinaryFrame(0x2001).U32(5).Bytes(), UM_BIN_LOGIN_REPLY, 5, 0},
        {"error of log-in 1", BinaryFrame(0x2004).U32(0).U8(1).U32(0x1001).U32(1).Bytes(), UM_BIN_REQUEST_ERROR, 0, 1},
        {"error of log-in 2", BinaryFrame(0x2004).U32(0).U8(1).U32(0x1001).U32(2).Bytes(), UM_BIN_REQUEST_ERROR, 0, 2},
        {"error of log-in 3", BinaryFrame(0x2004).U32(0).U8(1).U32(0x1001).U32(3).Bytes(), UM_BIN_REQUEST_ERROR, 0, 4},
        {"error of 0x1002", BinaryFrame(0x2004).U32(0).U8(1).U32(0x1002).U32(2).Bytes(), UM_BIN_REQUEST_ERROR, 0, 3},
        {"unknown error", BinaryFrame(0x2004).U32(0).U8(1).U32(0x1001).U32(9).Bytes(), UM_BIN_REQUEST_ERROR, 1, 0},
        {"other marker", BinaryFrame(0x2004).U32(0).U8(2).U32(0x1001).U32(1).Bytes(), UM_BIN_REQUEST_ERROR, 1, 0},
        {"failed error reply", BinaryFrame(0x2004).U32(7).Bytes(), UM_BIN_REQUEST_ERROR, 1, 0},
        {"2008", BinaryFrame(0x2008, 77).U32(1).Bytes(), UM_BIN_REPLY_2008, 77, 1},
        {"status", BinaryFrame(0x2103).Addr(0, "10.0.0.9", 5, 0x33).U32(9).Bytes(), UM_BIN_STATUS_QUERY_REPLY, 0x33, 9},
        {"status failed", BinaryFrame(0x2103).U32(2).Bytes(), UM_BIN_STATUS_QUERY_REPLY, 0, 0},
        {"parameter set", BinaryFrame(0x210B).Addr(6, "a", 1, 2).Bytes(), UM_BIN_PARAM_SET_REPLY, 6, 0},
        {"power", BinaryFrame(0x2118).Addr(0, "a", 1, 0x44).U32(1200).Bytes(), UM_BIN_POWER_CONSUMPTION_REPLY, 0x44,
         1200},
        {"power failed", BinaryFrame(0x2118).U32(1).Bytes(), UM_BIN_POWER_CONSUMPTION_REPLY, 0, 0},
        {"211E", BinaryFrame(0x211E).U32(3).U32(42).U32(0).Bytes(), UM_BIN_REPLY_211E, 42, 3},
        {"learning failed", BinaryFrame(0x200D).U32(8).Bytes(), UM_BIN_CODE_LEARN_RESULT, 8, 0},
        {"RS-232 learning failed", BinaryFrame(0x210E).U32(8).Bytes(), UM_BIN_CODE_LEARN_RESULT, 8, 0},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = owner.Messages().size();
        Feed(c.frame);
        // Exactly one new message is wanted. This has to be an ASSERT, since back() on an empty
        // list is undefined.
        ASSERT_EQ(owner.Messages().size(), before + 1);
        const PostedMessage& posted = owner.Messages().back();
        EXPECT_EQ(posted.message, c.message);
        EXPECT_EQ(posted.wParam, c.wParam);
        EXPECT_EQ(posted.lParam, c.lParam);
    }
}

TEST_F(ReplyTableTest, RepliesWithoutEffectAreConsumedQuietly)
{
    // Several of these ids do post in other cases: 0x2008 with 1 instead of 0, and 0x2005 when its
    // first number is 0. The frames must still be taken out of the buffer, which the count at the
    // end checks.
    const std::string frames[] = {
        BinaryFrame(0x2003).U32(0).Bytes(),
        BinaryFrame(0x2005).U32(1).Bytes(),
        BinaryFrame(0x2008).U32(0).Bytes(),
        BinaryFrame(0x2009).U32(0).Bytes(),
        BinaryFrame(0x200B).Addr(0, "a", 1, 2).Bytes(),
        BinaryFrame(0x200C).Addr(0, "a", 1, 2).Bytes(),
        BinaryFrame(0x2106).Addr(0, "a", 1, 2).Bytes(),
        BinaryFrame(0x2107).Addr(0, "a", 1, 2).Bytes(),
        BinaryFrame(0x210A).Addr(0, "a", 1, 2).Bytes(),
        BinaryFrame(0x2126).U32(0).Str("w").Str("l").U32(3).Str("x").Bytes(),
        BinaryFrame(0x1127).Str("a").Str("b").Str("c").U32(1).Str("d").Str("e").Bytes(),
        BinaryFrame(0x1128).Str("a").Str("b").U32(1).Str("c").Str("d").Bytes(),
        // A frame of only a header whose id nothing knows.
        BinaryFrame(0x7777).Bytes(),
    };
    for (const std::string& frame : frames)
        Feed(frame);
    EXPECT_TRUE(owner.Messages().empty());
    EXPECT_EQ(client.Buffered(), 0);
}

TEST_F(ReplyTableTest, LoginReplyAndLogoutSetTheFlag)
{
    // The log-in comes first so that the log-out has a flag to clear. Result 0 means accepted; the
    // refused log-in with 5 is in the table of the first test.
    Feed(BinaryFrame(0x2001).U32(0).Bytes());
    EXPECT_EQ(client.LoggedIn, 1);
    ASSERT_EQ(owner.MessagesOf(UM_BIN_LOGIN_REPLY).size(), 1u);
    Feed(BinaryFrame(0x2002).Bytes());
    EXPECT_EQ(client.LoggedIn, 0);
}

TEST_F(ReplyTableTest, TextRepliesHandTheirTextsOver)
{
    Feed(BinaryFrame(0x2005).U32(0).U8(0).Str("ftp://u:p@10.1.1.1:21/db/Pendry.db").Bytes());
    Feed(BinaryFrame(0x2006).U32(0).U8(0).Str("/tables/devices.json").Bytes());
    // An empty text is still reported, but with lParam 0 instead of a string, so a receiver has to
    // test the pointer before it uses it.
    Feed(BinaryFrame(0x2006).U32(0).U8(0).Str("").Bytes());
    // 0x2801 and 0x2803 have the same layout, a text, three numbers and a text, and arrive as the
    // same record type under different message numbers.
    Feed(BinaryFrame(0x2801).Str("first").U32(1).U32(2).U32(3).Str("second").Bytes());
    Feed(BinaryFrame(0x2803).Str("").U32(4).U32(5).U32(6).Str("x").Bytes());

    ASSERT_EQ(owner.MessagesOf(UM_BIN_DATABASE_URL).size(), 1u);
    EXPECT_EQ(owner.MessagesOf(UM_BIN_DATABASE_URL)[0].text, "ftp://u:p@10.1.1.1:21/db/Pendry.db");
    const auto tables = owner.MessagesOf(UM_BIN_TABLE_DOWNLOAD_REPLY);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].text, "/tables/devices.json");
    EXPECT_EQ(tables[1].lParam, 0);
    const auto first = owner.MessagesOf(UM_BIN_REPLY_2801);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].notice.FirstText, "first");
    EXPECT_EQ(first[0].notice.Numbers, (std::array<DWORD, 3>{1, 2, 3}));
    EXPECT_EQ(first[0].notice.SecondText, "second");
    const auto second = owner.MessagesOf(UM_BIN_REPLY_2803);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].notice.Numbers[2], 6u);
}

TEST_F(ReplyTableTest, StatusChangeNoticeCarriesItsBodyWithPairsInHostOrder)
{
    Feed(BinaryFrame(0x1104).Str("dev").U32(7).U32(0x55).U8(2).U32(1).U32(0x01020304).U32(3).U32(4).Bytes());
    // A notice without pairs posts nothing, which is why a single message is expected from two
    // frames.
    Feed(BinaryFrame(0x1104).Str("dev").U32(7).U32(0x55).U8(0).Bytes());

    const auto notices = owner.MessagesOf(UM_BIN_STATUS_CHANGE_NOTICE);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, 0x55u);
    const std::vector<char>& body = notices[0].body;
    // The text takes 4 bytes of length and 3 letters, then come two numbers, the pair count in one
    // byte and two pairs of 8 bytes: 7 + 4 + 4 + 1 + 16 = 32.
    ASSERT_EQ(body.size(), 7u + 4 + 4 + 1 + 16);
    // The part before the pairs keeps the byte order of the frame, so the number 7, at offset 4 +
    // 3, is read with the frame's own reader.
    EXPECT_EQ(BinaryFrame::ReadU32(std::string(body.begin(), body.end()), 4 + 3), 7u);
    DWORD pairs[4];
    // The pairs start at 7 + 4 + 4 + 1 = 16 and are already converted, so they can be copied
    // straight into numbers. 0x01020304 would show up as 0x04030201 if the conversion were left
    // out.
    std::memcpy(pairs, body.data() + 16, sizeof(pairs));
    EXPECT_EQ(pairs[0], 1u);
    EXPECT_EQ(pairs[1], 0x01020304u);
    EXPECT_EQ(pairs[3], 4u);
}

TEST_F(ReplyTableTest, SceneQueryNamesOnlyScenesOfTheProject)
{
    KTDataTable* table = KTDataTable::GetInstance();
    // Scenes 3 and 9 belong to the project, 4 and 0 do not. The two strangers stand between them
    // in the frame, so a skipped record must still be read to its end or scene 9 would be lost.
    table->MarkScenePresent(3);
    table->MarkScenePresent(9);
    Feed(BinaryFrame(0x2007)
             .U32(0)
             .U8(4)
             .U8(3).U8(0).ListText("Morning\r\n0XFF")
             .U8(4).U8(0).ListText("Not in the project")
             .U8(0).U8(0).ListText("Scene zero")
             .U8(9).U8(0).ListText("\xE5\xA4\x9C")
             .Bytes());
    const auto names = table->GetSceneNames();
    ASSERT_EQ(names.size(), 2u);
    // The line break inside the name is stored as @.
    EXPECT_EQ(names.at(3), L"Morning@0XFF");
    // The name travels as UTF-8: the three bytes E5 A4 9C are the one character U+591C.
    EXPECT_EQ(names.at(9), L"\u591C");

    // A failed reply stores nothing; an empty name removes one.
    Feed(BinaryFrame(0x2007).U32(1).U8(1).U8(3).U8(0).ListText("Other").Bytes());
    Feed(BinaryFrame(0x2007).U32(0).U8(1).U8(9).U8(0).ListText("").Bytes());
    EXPECT_EQ(table->GetSceneNames(), (std::map<int, std::wstring>{{3, L"Morning@0XFF"}}));
}

TEST_F(ReplyTableTest, SensorRepliesAddAndUpdateOneRecordPerIdentity)
{
    KTDataTable* table = KTDataTable::GetInstance();
    // Creates sensors 1 and 2 with their action texts; the replies that follow find them again by
    // address, port and number.
    Feed(BinaryFrame(0x200A).Addr(0, "10.0.0.5", 80, 0x21).U8(2)
             .U32(1).U8(0).ListText("open\r\n0XFF")
             .U32(2).U8(0).ListText("close")
             .Bytes());
    // The two pairs are (1, 30) and (5, 50). Sensor 1 exists and gets its alarm condition added,
    // while sensor 5 is new and is created with the device type of the frame.
    Feed(BinaryFrame(0x2105).Addr(0, "10.0.0.5", 80, 0x21).U8(2).U32(1).U32(30).U32(5).U32(50).Bytes());
    Feed(BinaryFrame(0x2109).Addr(0, "10.0.0.5", 80, 0x21).U8(1).U32(2).U32(1).Bytes());
    // A failed reply, so sensor 7 must not appear. That leaves 1, 2 and 5, the three records
    // counted below.
    Feed(BinaryFrame(0x2105).Addr(1, "10.0.0.5", 80, 0x21).U8(1).U32(7).U32(1).Bytes());

    ASSERT_EQ(table->GetSensors().size(), 3u);
    const auto first = table->FindSensor(L"10.0.0.5", 80, 1);
    ASSERT_TRUE(first.has_value());
    // The text from the first reply is still there after the alarm reply, so an update changes its
    // own fields and leaves the others.
    EXPECT_EQ(first->ActionOP, L"open@0XFF");
    EXPECT_EQ(first->DevType, 0x21u);
    EXPECT_EQ(first->IsAlarm, 1u);
    EXPECT_EQ(first->AlarmCondition, 30u);
    const auto second = table->FindSensor(L"10.0.0.5", 80, 2);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->ActionOP, L"close");
    EXPECT_EQ(second->IsAction, 1u);
    const auto fresh = table->FindSensor(L"10.0.0.5", 80, 5);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->DevType, 0x21u);
    EXPECT_EQ(fresh->AlarmCondition, 50u);
    EXPECT_FALSE(table->FindSensor(L"10.0.0.5", 80, 7).has_value());
}

TEST_F(ReplyTableTest, InfraredLearningStoresKeepsAndForgetsCodes)
{
    KTProjectStore* store = KTProjectStore::GetInstance();
    const CKTKeyLearning key("tv", 2, "power");
    CKTLearningValue kept(1, 1, "old");
    // This text is not part of the reply. It is set here to show that learning a new code carries
    // it over from the stored value.
    kept.KeptText = "kept by the project";
    store->SetLearned(key, kept, false);

    // The three ids have the same body and must have the same effect. The key is made of the first
    // text, the byte and the second text; the third text becomes the key name.
    for (const uint32_t id : {0x200Du, 0x210Fu, 0x211Fu}) {
        SCOPED_TRACE(id);
        Feed(BinaryFrame(id).Addr(0, "a", 1, 2).Str("tv").U8(2).Str("power").Str("Power").U32(0x10).U32(0x20).Bytes());
        const auto value = store->FindLearned(key);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->IDCode, 0x10u);
        EXPECT_EQ(value->OperateCode, 0x20u);
        EXPECT_EQ(value->KeyName, "Power");
        EXPECT_EQ(value->State, 2u);
        EXPECT_EQ(value->KeptText, "kept by the project");
        EXPECT_EQ(owner.Messages().back().message, UM_BIN_CODE_LEARN_RESULT);
        EXPECT_EQ(owner.Messages().back().wParam, 0u);
    }
    // Both codes 0 mean that nothing was learned: the stored value is removed and the message
    // carries -1.
    Feed(BinaryFrame(0x200D).Addr(0, "a", 1, 2).Str("tv").U8(2).Str("power").Str("Power").U32(0).U32(0).Bytes());
    EXPECT_FALSE(store->FindLearned(key).has_value());
    EXPECT_EQ(owner.Messages().back().wParam, static_cast<WPARAM>(-1));
}

TEST_F(ReplyTableTest, Rs232LearningReplacesTheCodesAndDropsTheKeptText)
{
    KTProjectStore* store = KTProjectStore::GetInstance();
    const CKTKeyLearning key("com1", 1, "on");
    // Seeded with a key name, because the 0x210E body has none: the name On found afterwards can
    // come only from this value.
    CKTLearningValue stored(1, 2, "On");
    stored.KeptText = "kept";
    stored.State = 2;
    store->SetLearned(key, stored, false);

    // One code other than 0 is enough to store the value, so the operate code may be 0.
    Feed(BinaryFrame(0x210E).Addr(0, "a", 1, 2).Str("com1").U8(1).Str("on").U32(0x30).U32(0).Bytes());
    auto value = store->FindLearned(key);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->IDCode, 0x30u);
    EXPECT_EQ(value->OperateCode, 0u);
    EXPECT_EQ(value->KeyName, "On");
    EXPECT_EQ(value->State, 2u);
    EXPECT_EQ(owner.Messages().back().message, UM_BIN_CODE_LEARN_RESULT);
    EXPECT_EQ(owner.Messages().back().wParam, 0u);

    Feed(BinaryFrame(0x210E).Addr(0, "a", 1, 2).Str("com1").U8(1).Str("on").U32(0).U32(0).Bytes());
    EXPECT_FALSE(store->FindLearned(key).has_value());
    // Removing a code by two zeros reports 0 here, whereas the infrared replies report -1 for it.
    EXPECT_EQ(owner.Messages().back().wParam, 0u);
}

TEST_F(ReplyTableTest, ParameterQueryPostsOneMessagePerParameter)
{
    // The device is found by its address, port and type, and its number 41 is what the messages
    // carry.
    KTDataTable::GetInstance()->AddDevice(KTDeviceRecord{41, L"10.0.0.7", 9, 0x2000, 0, 0});
    // Two pairs, parameter 0 with value 100 and parameter 3 with value 200. The parameter is added
    // to the base message number, so the second one arrives as UM_BIN_PARAM_QUERY_REPLY + 3.
    Feed(BinaryFrame(0x211C).Addr(0, "10.0.0.7", 9, 0x2000).U8(2).U32(0).U32(100).U32(3).U32(200).Bytes());
    Feed(BinaryFrame(0x211C).Addr(0, "10.0.0.8", 9, 0x1007).U8(1).U32(1).U32(5).Bytes());
    Feed(BinaryFrame(0x211C).Addr(0, "10.0.0.8", 9, 0x3000).U8(1).U32(1).U32(6).Bytes());
    // A parameter that would leave the application's message range is refused.
    Feed(BinaryFrame(0x211C).Addr(0, "10.0.0.7", 9, 0x2000).U8(1).U32(0xFFFFF000).U32(1).Bytes());

    const auto& m = owner.Messages();
    // Two messages from the first frame and one from each of the next two. The last frame adds
    // none: in 32 bits 0xFFFFF000 would wrap round to a number 4096 below the base.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].message, UM_BIN_PARAM_QUERY_REPLY);
    EXPECT_EQ(m[0].wParam, 41u);
    EXPECT_EQ(m[0].lParam, 100);
    EXPECT_EQ(m[1].message, UM_BIN_PARAM_QUERY_REPLY + 3);
    EXPECT_EQ(m[1].lParam, 200);
    EXPECT_EQ(m[2].message, UM_BIN_PARAM_QUERY_REPLY + 1);
    EXPECT_EQ(m[2].wParam, 0xEFFFFFFFu);
    EXPECT_EQ(m[3].wParam, 0u);
}

TEST_F(ReplyTableTest, VariableValueFillsTheVariableUpToItsLength)
{
    KTProjectStore* store = KTProjectStore::GetInstance();
    store->AddVariable(12);
    Feed(BinaryFrame(0x211D).U32(0).U32(12).U32(0).Str("on air").Bytes());
    EXPECT_EQ(store->GetVariable(store->FindVariable(12))->Value, L"on air");
    // A value holds at most 63 characters, so the 80 sent here are cut to 63 and not refused.
    Feed(BinaryFrame(0x211D).U32(0).U32(12).U32(0).Str(std::string(80, 'v')).Bytes());
    EXPECT_EQ(store->GetVariable(store->FindVariable(12))->Value, std::wstring(63, L'v'));
    // Unknown variables and failures change nothing but are still answered.
    Feed(BinaryFrame(0x211D).U32(0).U32(13).U32(0).Str("x").Bytes());
    Feed(BinaryFrame(0x211D).U32(4).U32(12).U32(0).Bytes());
    // Neither the text for variable 13 nor the failed reply for 12 may touch the stored value.
    EXPECT_EQ(store->GetVariable(0)->Value, std::wstring(63, L'v'));
    const auto answers = owner.MessagesOf(UM_BIN_VARIABLE_VALUE_REPLY);
    // One answer per frame, four in all. wParam is the variable's number, known or not, and lParam
    // the result code, so the asker can tell the failure 4 from a success.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[2].wParam, 13u);
    EXPECT_EQ(answers[3].lParam, 4);
}
} // namespace
