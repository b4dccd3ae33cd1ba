// A new video-wall or wscene2 list replaces the old one only after the UI thread has
// closed every wall window, and a client released meanwhile neither deadlocks nor
// replaces the list.
#include "DispatchSupport.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/TextHelpers.h"
#include "tests/platform_support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

CJsonDataManager& Model()
{
    return *CJsonDataManager::GetInstance();
}

// The sample's wall lists with every wall renamed.
std::string ArenaVscenes()
{
    // The quotes are part of the pattern, so only a complete JSON string Stage is renamed, not a
    // longer name that contains it.
    return ReplaceAll(SamplePayload("vscenes.json"), "\"Stage\"", "\"Arena\"");
}

std::string AtriumWscenes()
{
    // This pattern has just the opening quote and so renames a prefix: Gallery-Main becomes
    // Atrium-Main.
    return ReplaceAll(SamplePayload("wscene2.json"), "\"Gallery-", "\"Atrium-");
}

bool WaitForText(const LogFile& log, const std::string& text, int timeoutMs)
{
    // The log is read before the clock, so text that is already there is found even with a timeout
    // of 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (log.Text().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(WallList, WallWindowsCloseOnTheUiThreadBeforeTheListIsReplaced)
{
    ResetModel();
    // Both old lists go straight into the model, so the close callback can tell by name whether a
    // list has been replaced yet.
    Model().SetVSceneJson(SamplePayload("vscenes.json").c_str());
    Model().SetFSceneJson(SamplePayload("wscene2.json").c_str());
    OwnerRecorder owner;
    DispatchLink link("127.0.0.42", owner);
    ASSERT_TRUE(link.Linked());

    std::vector<std::string> seen;
    owner.onCloseAll = [&] {
        seen.push_back(IsUiThread() ? "UI thread" : "other thread");
        seen.push_back(Model().FindVScene("Stage", "Show") != nullptr ? "old vscenes" : "no old vscenes");
        seen.push_back(Model().FindFScene("Gallery-Main") != nullptr ? "old wscenes" : "no old wscenes");
    };
    // The close messages must come before 1153, which announces the new list; an owner acting on
    // 1153 may then rely on the new walls.
    EXPECT_EQ(link.Play("vscene json string:\r\n" + ArenaVscenes()),
              (std::vector<std::string>{"7024 0 0", "7025 0 0", "1153 0 0"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"UI thread", "old vscenes", "old wscenes"}));
    EXPECT_EQ(Model().FindVScene("Stage", "Show"), nullptr);
    EXPECT_NE(Model().FindVScene("Arena", "Show"), nullptr);

    seen.clear();
    EXPECT_EQ(link.Play("wscene2 json string:\r\n" + AtriumWscenes()),
              (std::vector<std::string>{"7024 0 0", "7025 0 0", "4027 0 0", "1154 0 0"}));
    // Stage is already gone, replaced by Arena in the first half, while the old wscene2 list must
    // still be there during this close.
    EXPECT_EQ(seen, (std::vector<std::string>{"UI thread", "no old vscenes", "old wscenes"}));
    EXPECT_EQ(Model().FindFScene("Gallery-Main"), nullptr);
    EXPECT_NE(Model().FindFScene("Atrium-Main"), nullptr);
}

TEST(WallList, ReleasingTheClientWhileItWaitsForTheUiThreadLeavesTheListAlone)
{
    ResetModel();
    Model().SetVSceneJson(SamplePayload("vscenes.json").c_str());
    LogFile log;
    OwnerRecorder owner;
    DispatchLink link("127.0.0.43", owner);
    ASSERT_TRUE(link.Linked());

    // The UI thread handles nothing while the list arrives, so the receive thread waits.
    link.peer.SendReply("vscene json string:\r\n" + ArenaVscenes());
    ASSERT_TRUE(WaitForText(log, "recv vscene json string!", 2000));
    // The high word of GetQueueStatus tells what is in the calling thread's queue now. The call
    // does not dispatch the sent message, so the receive thread stays blocked.
    ASSERT_TRUE(WaitUntil([] { return (GetQueueStatus(QS_SENDMESSAGE) >> 16) != 0; }, 2000))
        << "the receive thread waits for the UI thread";
    // The join blocks the UI thread without pumping, so StopThreads has to finish without an
    // answer from it; otherwise the test hangs here.
    std::thread stopper([&] { link.client.StopThreads(); });
    stopper.join();
    EXPECT_EQ(link.client.Running, 0);

    EXPECT_NE(Model().FindVScene("Stage", "Show"), nullptr);
    EXPECT_EQ(Model().FindVScene("Arena", "Show"), nullptr);
    ASSERT_TRUE(owner.PumpUntil([&] { return !owner.Messages().empty(); }, 2000));
    // Pumping on after the first message gives a late 7025 or 1153 the chance to show up and fail
    // the comparison.
    PumpUntilIdle();
    EXPECT_EQ(owner.Messages(), (std::vector<std::string>{"7024 0 0"}))
        << "the abandoned close is still handled; nothing announces a list";
}
