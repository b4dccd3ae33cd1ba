// The test control server's replay: reply blocks to every open link at a set pace,
// drops and resets of the links at set points, and plans read from files.
#include "peer/PeerReplay.h"
#include "peer/TextPeer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kAddress[] = "127.0.0.2";
constexpr char kBlockEnd[] = "\r\n\r\n";

// A plain client of the text port that collects the blocks it is sent.
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(TextPeer::kPort);
        ::inet_pton(AF_INET, kAddress, &to.sin_addr);
        connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0;
    }
    ~Listener() { ::close(m_fd); }

    // Reads until `count` blocks came or the link ended; the blocks without their ends.
    std::vector<std::string> Blocks(size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_blocks.size() < count && !ended && std::chrono::steady_clock::now() < deadline)
            ReadSome();
        return m_blocks;
    }
    // Reads until the link ends; the error that ended it (0 for an orderly close).
    int WaitForEnd()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!ended && std::chrono::steady_clock::now() < deadline)
            ReadSome();
        return endError;
    }

    bool connected = false;
    bool ended = false;
    int endError = -1;
    std::vector<std::chrono::steady_clock::time_point> arrivals;

private:
    void ReadSome()
    {
        pollfd watched{m_fd, POLLIN, 0};
        if (::poll(&watched, 1, 50) <= 0)
            return;
        char chunk[4096];
        const ssize_t got = ::recv(m_fd, chunk, sizeof(chunk), 0);
        if (got <= 0) {
            ended = true;
            endError = got == 0 ? 0 : errno;
            return;
        }
        m_pending.append(chunk, static_cast<size_t>(got));
        for (size_t end; (end = m_pending.find(kBlockEnd)) != std::string::npos;) {
            m_blocks.push_back(m_pending.substr(0, end));
            arrivals.push_back(std::chrono::steady_clock::now());
            m_pending.erase(0, end + sizeof(kBlockEnd) - 1);
        }
    }

    int m_fd = -1;
    std::string m_pending;
    std::vector<std::string> m_blocks;
};

ReplayStep Reply(const std::string& text)
{
    return {ReplayAction::Reply, text};
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(peer.Start()); }

    TextPeer peer{kAddress};
};

TEST_F(Replay, EveryOpenLinkGetsTheBlocksInOrderAtThePace)
{
    Listener first;
    Listener second;
    ASSERT_TRUE(first.connected && second.connected);
    ASSERT_TRUE(peer.WaitForOpenLinks(2, 3000));
    ReplayPlan plan;
    plan.paceMs = 30;
    plan.rounds = 2;
    plan.steps = {Reply("matrix information:\r\nEnc1 Rx1"), Reply("vscene window close Stage Show Main Win1 success")};
    PeerReplay replay(peer, plan);
    const auto started = std::chrono::steady_clock::now();
    replay.Start();
    const std::vector<std::string> expected = {plan.steps[0].text, plan.steps[1].text, plan.steps[0].text,
                                               plan.steps[1].text};
    EXPECT_EQ(first.Blocks(4), expected);
    EXPECT_EQ(second.Blocks(4), expected);
    ASSERT_TRUE(replay.WaitUntilFinished(5000));
    EXPECT_EQ(replay.StepsPlayed(), 4u);
    // Block i follows i pauses. Counted from the start, as a reader held up by a busy
    // machine reads the blocks late but never early; the gaps between two arrivals
    // shrink when a late reader takes two at once.
    for (size_t i = 1; i < first.arrivals.size(); ++i)
        EXPECT_GE(first.arrivals[i] - started, std::chrono::milliseconds(plan.paceMs) * static_cast<int>(i)) << i;
}

TEST_F(Replay, DropsAndResetsEndTheLinksAtTheirPointsAndALinkAwaitedGetsTheRest)
{
    struct Case {
        const char* name;
        ReplayAction end;
        int error;
    };
    const Case cases[] = {{"drop", ReplayAction::Drop, 0}, {"reset", ReplayAction::Reset, ECONNRESET}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's link may still be open on the peer's side; counting it
        // as this case's link would send "one" to a closed client.
        ASSERT_TRUE(peer.WaitForOpenLinks(0, 3000));
        Listener before;
        ASSERT_TRUE(peer.WaitForOpenLinks(1, 3000));
        ReplayPlan plan;
        plan.steps = {Reply("one"), {c.end, ""}, {ReplayAction::AwaitLink, ""}, Reply("two")};
        PeerReplay replay(peer, plan);
        replay.Start();
        EXPECT_EQ(before.Blocks(1), std::vector<std::string>{"one"});
        EXPECT_EQ(before.WaitForEnd(), c.error);
        EXPECT_EQ(before.Blocks(2).size(), 1u) << "nothing after the end";
        // The step polls for a link on the real clock: this gives a replay that does
        // not hold time to finish; "two" coming to the next link shows the hold itself.
        EXPECT_FALSE(replay.WaitUntilFinished(50)) << "held until a link comes";
        Listener after;
        EXPECT_EQ(after.Blocks(1), std::vector<std::string>{"two"});
        EXPECT_TRUE(replay.WaitUntilFinished(3000));
    }
}

TEST_F(Replay, AnEndlessReplayStopsWhileItWaitsForALink)
{
    ReplayPlan plan;
    plan.rounds = 0;
    plan.steps = {{ReplayAction::AwaitLink, ""}, Reply("x")};
    PeerReplay replay(peer, plan);
    replay.Start();
    replay.Stop();
    EXPECT_EQ(replay.StepsPlayed(), 0u);
    EXPECT_FALSE(replay.WaitUntilFinished(0));
}

class ReplayFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-replay-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }

    std::filesystem::path folder;
};

TEST_F(ReplayFile, APlanTakesItsPayloadsFromFilesBesideIt)
{
    Write("list.json", "[{\"name\": \"Stage\"}]\r\n\r\n");
    const ReplayPlan plan = ReplayPlan::Load(
        Write("plan.json", R"({"paceMs": 15, "rounds": 0, "steps": [
            {"reply": "vscene json string:\r\n", "file": "list.json"},
            {"drop": true}, {"reset": true}, {"awaitLink": true}]})"));
    EXPECT_EQ(plan.paceMs, 15);
    EXPECT_EQ(plan.rounds, 0);
    ASSERT_EQ(plan.steps.size(), 4u);
    EXPECT_EQ(plan.steps[0].text, "vscene json string:\r\n[{\"name\": \"Stage\"}]");
    EXPECT_EQ(plan.steps[1].action, ReplayAction::Drop);
    EXPECT_EQ(plan.steps[2].action, ReplayAction::Reset);
    EXPECT_EQ(plan.steps[3].action, ReplayAction::AwaitLink);
}

TEST_F(ReplayFile, AFaultyPlanIsRefusedWithItsFileAndFault)
{
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"not json", "plan.json"},
        {R"({"steps": []})", "no steps"},
        {R"({"paceMs": -1, "steps": [{"drop": true}]})", "cannot be negative"},
        {R"({"steps": [{"wait": 3}]})", "step 0"},
        {R"({"steps": [{"drop": true}, 7]})", "step 1"},
        {R"({"steps": [{"reply": "x", "file": "missing.json"}]})", "missing.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Write("plan.json", c.text);
        try {
            ReplayPlan::Load(path);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& fault) {
            EXPECT_NE(std::string(fault.what()).find(c.fault), std::string::npos) << fault.what();
        }
    }
    EXPECT_THROW(ReplayPlan::Load((folder / "absent.json").string()), std::runtime_error);
}

} // namespace
