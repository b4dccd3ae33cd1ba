// The binary protocol's data table and project store.
#include "lumora/dataop/KTDataTable.h"
#include "lumora/dataop/KTProjectStore.h"

#include <gtest/gtest.h>

namespace {

// Both singletons live as long as the process, so whatever one test stores would still be there
// for the next. Resetting before each test gives it an empty start whatever ran before. One Reset
// on the store is enough for both, since it also drops the devices held by the table, as the
// device test checks at its end.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { store->Reset(); }

    KTProjectStore* store = KTProjectStore::GetInstance();
    KTDataTable* table = KTDataTable::GetInstance();
};

TEST_F(StoreTest, LearnedKeysAreOrderedAsByteStrings)
{
    // The keys go in unsorted and must come out by name, then number, then text. 0xF0 has to
    // follow 2, and the bytes C3 A9 have to follow "z" (7A), which fails if either comparison
    // treats a high byte as negative.
    const CKTKeyLearning keys[] = {
        {"b", 1, "x"}, {"a", 2, "a"}, {"a", 1, "z"}, {"a", 0xF0, "a"}, {"a", 1, "\xC3\xA9"}, {"", 9, "q"},
    };
    for (const CKTKeyLearning& key : keys)
        store->SetLearned(key, CKTLearningValue(1, 1, key.KeyValue), false);
    std::vector<CKTKeyLearning> order;
    for (const auto& [key, value] : store->GetLearnedCodes())
        order.push_back(key);
    const std::vector<CKTKeyLearning> expected = {
        {"", 9, "q"}, {"a", 1, "z"}, {"a", 1, "\xC3\xA9"}, {"a", 2, "a"}, {"a", 0xF0, "a"}, {"b", 1, "x"},
    };
    EXPECT_EQ(order, expected);
}

TEST_F(StoreTest, ASecondCodeForTheSameKeyReplacesTheFirstAndKeepsTextOnlyWhenAsked)
{
    const CKTKeyLearning key("tv", 1, "mute");
    CKTLearningValue first(1, 2, "Mute");
    first.KeptText = "project text";
    store->SetLearned(key, first, false);

    // The new value carries no kept text of its own, so "project text" can only come from the
    // entry being replaced. With false, as in the call after this one, the old text is lost.
    store->SetLearned(key, CKTLearningValue(3, 4, "Mute 2"), true);
    ASSERT_EQ(store->GetLearnedCodes().size(), 1u);
    auto value = store->FindLearned(key);
    EXPECT_EQ(value->IDCode, 3u);
    EXPECT_EQ(value->KeyName, "Mute 2");
    EXPECT_EQ(value->KeptText, "project text");

    store->SetLearned(key, CKTLearningValue(5, 6, "Mute 3"), false);
    value = store->FindLearned(key);
    EXPECT_EQ(value->IDCode, 5u);
    EXPECT_EQ(value->KeptText, "");

    store->RemoveLearned(key);
    EXPECT_TRUE(store->GetLearnedCodes().empty());
}

TEST_F(StoreTest, DevicesAreFoundByNameAndIdOrAnAlternativeIdOfTheirType)
{
    EXPECT_FALSE(table->FindDevice(L"hall", 1).has_value());
    table->AddDevice(KTDeviceRecord{10, L"hall", 1, 0x2000, 7, 8});
    table->AddDevice(KTDeviceRecord{20, L"hall", 2, 0x1005, 7, 8});
    table->AddDevice(KTDeviceRecord{30, L"stage", 3, 0x5001, 4, 5});
    table->AddDevice(KTDeviceRecord{40, L"stage", 6, 0x8004, 4, 9});

    // Both hall records hold 7 and 8, yet these ids lead to device 20, so the type decides whether
    // alternatives count. On stage, id 4 is held by both records and gives 30, while 9 is held by
    // 40 alone. "Hall" finds nothing because names are case-sensitive.
    struct Case {
        const wchar_t* name;
        DWORD id;
        DWORD expected; // 0: none
    } cases[] = {
        {L"hall", 1, 10}, {L"hall", 2, 20}, {L"hall", 7, 20}, {L"hall", 8, 20}, {L"stage", 5, 30},
        {L"stage", 4, 30}, {L"stage", 9, 40}, {L"stage", 1, 0}, {L"Hall", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto found = table->FindDevice(c.name, c.id);
        EXPECT_EQ(found.has_value() ? found->DeviceNumber : 0u, c.expected);
    }
    store->Reset();
    EXPECT_FALSE(table->FindDevice(L"hall", 1).has_value());
}

TEST_F(StoreTest, SensorsAreReplacedByIdentity)
{
    // Address, port and alarm type take part in the identity, but ActionOP does not. Four puts
    // therefore leave three sensors: port 80 with alarm 5, port 80 with alarm 6, whose action
    // became "b", and port 81 with alarm 6.
    KTSensorRecord sensor{L"10.0.0.1", 80, 1, 5, 0, 0, 0, L"a"};
    table->PutSensor(sensor);
    sensor.AlarmType = 6;
    table->PutSensor(sensor);
    sensor.ActionOP = L"b";
    table->PutSensor(sensor);
    sensor.DevPort = 81;
    table->PutSensor(sensor);
    ASSERT_EQ(table->GetSensors().size(), 3u);
    EXPECT_EQ(table->FindSensor(L"10.0.0.1", 80, 6)->ActionOP, L"b");
    EXPECT_EQ(table->FindSensor(L"10.0.0.1", 80, 5)->ActionOP, L"a");
    EXPECT_FALSE(table->FindSensor(L"10.0.0.2", 80, 5).has_value());
}

TEST_F(StoreTest, VariablesAndLoginBlock)
{
    EXPECT_EQ(store->FindVariable(3), -1);
    store->AddVariable(3);
    store->AddVariable(4);
    // The result is a position, not the variable's number: 4 was added second, so it sits at 1.
    // With two variables, -1 and 2 lie just outside the valid positions.
    EXPECT_EQ(store->FindVariable(4), 1);
    EXPECT_FALSE(store->SetVariableValue(-1, L"x"));
    EXPECT_FALSE(store->SetVariableValue(2, L"x"));

    EXPECT_TRUE(store->SetLogin(L"operator", L"secret"));
    // A user name of 20 characters is refused as a whole, and the login set before it stays in
    // place.
    EXPECT_FALSE(store->SetLogin(std::wstring(20, L'u'), L"x"));
    EXPECT_EQ(store->GetLoginUser(), L"operator");
}
} // namespace
