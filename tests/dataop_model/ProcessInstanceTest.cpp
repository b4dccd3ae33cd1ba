// Process-wide objects made on first use: two threads that ask first at once
// get one object, and a released object is made again on the next ask.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/KTDataTable.h"
#include "lumora/dataop/KTNetClient.h"
#include "lumora/dataop/KTProjectStore.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "platform/base/ProcessInstance.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <latch>
#include <thread>

namespace {

using Instances = std::array<const void*, 8>;

Instances AskEveryInstance()
{
    return {CLWNetClient::GetInstance(),   CKTNetClient::GetInstance(), CSettingsDocument::GetInstance(),
            CAppLogFile::GetInstance(),    CLanguageTable::GetInstance(), CJsonDataManager::GetInstance(),
            KTDataTable::GetInstance(),    KTProjectStore::GetInstance()};
}

// Runs `ask` on two threads released together and returns what each got.
template <class Result, class Ask>
std::array<Result, 2> AskOnTwoThreadsAtOnce(Ask ask)
{
    std::array<Result, 2> results{};
    std::latch start(2);
    std::thread other([&] {
        start.arrive_and_wait();
        results[1] = ask();
    });
    start.arrive_and_wait();
    results[0] = ask();
    other.join();
    return results;
}

// Runs first in its own process: nothing has asked for any instance yet.
TEST(ProcessInstances, TwoThreadsAskingEveryGetInstanceFirstAtOnceGetOneObjectEach)
{
    ASSERT_EQ(CKTNetClient::ExistingInstance(), nullptr);
    const auto results = AskOnTwoThreadsAtOnce<Instances>(AskEveryInstance);
    for (size_t i = 0; i < results[0].size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(results[0][i], nullptr);
        EXPECT_EQ(results[0][i], results[1][i]);
    }
    EXPECT_EQ(CKTNetClient::ExistingInstance(), results[0][1]);
    EXPECT_EQ(AskEveryInstance(), results[0]);
}

struct Made {
    explicit Made(std::atomic<int>& count) { ++count; }
};

TEST(ProcessInstances, OneObjectPerRoundOfFirstAsksAndAnotherAfterItIsTaken)
{
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        ProcessInstance<Made> holder;
        std::atomic<int> made{0};
        const auto results =
            AskOnTwoThreadsAtOnce<Made*>([&] { return holder.Get([&] { return new Made(made); }); });
        EXPECT_EQ(made.load(), 1);
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(holder.Existing(), results[0]);
        const std::unique_ptr<Made> taken = holder.Take();
        EXPECT_EQ(taken.get(), results[0]);
        EXPECT_EQ(holder.Existing(), nullptr);
        EXPECT_NE(holder.Get([&] { return new Made(made); }), nullptr);
        EXPECT_EQ(made.load(), 2);
        holder.Take();
    }
}

} // namespace
