// Finding the control server that answers: the candidates, the echoes they cost
// and the system's own echo on loopback.
#include "tarn/ServerProbe.h"

#include <arpa/inet.h>
#include <sched.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include <map>

namespace {

// The result is in network byte order, just as inet_pton writes it, and so serves directly as a
// key into the echo counts.
IPAddr Address(const char* text)
{
    in_addr parsed{};
    inet_pton(AF_INET, text, &parsed);
    return parsed.s_addr;
}

// Reserve addresses only back up a main address: once IP is cleared the list is empty, although
// two reserves are set by then.
TEST(ServerCandidates, IpFirstThenTheSetReservesAndNothingWithoutIp)
{
    SettingsValues values;
    values.IP = L"127.0.0.232";
    auto candidates = BuildServerCandidates(values);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].address, L"127.0.0.232");
    values.ReserveIP2 = L"127.0.0.233";
    candidates = BuildServerCandidates(values);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[1].address, L"127.0.0.233");
    // The slot names the settings field, not the place in the list: with ReserveIP1 unset,
    // ReserveIP2 stands at position 1 but keeps slot 2.
    EXPECT_EQ(candidates[1].slot, 2);
    values.IP.clear();
    values.ReserveIP1 = L"127.0.0.234";
    EXPECT_TRUE(BuildServerCandidates(values).empty());
}

// Swaps the network for two lambdas: one address answers, one host name resolves, and each echo
// and lookup is recorded so that tests can check the cost of a probe.
class Probe : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProbeFunctions(
            [this](IPAddr address) {
                ++echoes[address];
                return address == answering;
            },
            [this](const std::string& host, IPAddr& address) {
                lookups.push_back(host);
                if (host != "server.test")
                    return false;
                address = Address("127.0.0.235");
                return true;
            });
    }
    // The lambdas hold a pointer to this fixture, so they have to be replaced before it is
    // destroyed.
    void TearDown() override { SetProbeFunctions(nullptr, nullptr); }

    IPAddr answering = Address("127.0.0.233");
    std::map<IPAddr, int> echoes;
    std::vector<std::string> lookups;
};

// The first call spends four echoes on the silent address before it moves on; the second spends
// one, which makes five in total. An empty candidate list gives -1, the same result as when nobody
// answers.
TEST_F(Probe, ASilentAddressCostsFourEchoesFirstThenOne)
{
    const std::vector<ServerCandidate> candidates{{L"127.0.0.232", 0}, {L"127.0.0.233", 1}};
    EXPECT_EQ(ProbeServerCandidates(candidates), 1);
    EXPECT_EQ(echoes[Address("127.0.0.232")], 4);
    EXPECT_EQ(echoes[Address("127.0.0.233")], 1);
    EXPECT_EQ(ProbeServerCandidates(candidates), 1);
    EXPECT_EQ(echoes[Address("127.0.0.232")], 5);
    EXPECT_EQ(ProbeServerCandidates({}), -1);
}

// A failed lookup takes the place of a silent echo and is retried as often: four tries in the
// first call and one in the second make five entries, then server.test follows.
TEST_F(Probe, HostNamesAreResolvedAndAnUnknownNameIsSilent)
{
    EXPECT_EQ(ProbeServerCandidates({{L"nowhere.test", 0}}), -1);
    // This check has to come before any `echoes[...]` read, because reading a missing key with
    // that operator inserts it.
    EXPECT_TRUE(echoes.empty());
    answering = Address("127.0.0.235");
    EXPECT_EQ(ProbeServerCandidates({{L"nowhere.test", 0}, {L"server.test", 1}}), 1);
    EXPECT_EQ(echoes[Address("127.0.0.235")], 1);
    EXPECT_EQ(lookups, (std::vector<std::string>{"nowhere.test", "nowhere.test", "nowhere.test", "nowhere.test",
                                                 "nowhere.test", "server.test"}));
}

TEST(SystemEcho, TheLoopbackAddressAnswers)
{
    EXPECT_TRUE(SystemEcho(Address("127.0.0.236")));
}

TEST(SystemEcho, ANetworkWhoseLoopbackIsDownGivesNoAnswer)
{
    // A network namespace of this thread alone, its loopback left down.
    int unshared = -1;
    int error = 0;
    // Starts as true, so that a false at the end can only have come from SystemEcho.
    bool answered = true;
    // unshare moves just the calling thread to the new namespace, so the work is done in a thread
    // that ends with it and the other tests keep their network.
    std::thread probe([&] {
        unshared = ::unshare(CLONE_NEWNET);
        // errno belongs to each thread, so it is copied here; the test's own thread would not see
        // it.
        error = errno;
        if (unshared == 0)
            answered = SystemEcho(Address("127.0.0.239"));
    });
    probe.join();
    // Creating a network namespace takes privileges that many machines withhold, so a refusal
    // skips the test and does not fail it.
    if (unshared != 0)
        GTEST_SKIP() << "no network namespace of our own here: " << std::strerror(error);
    EXPECT_FALSE(answered);
}

} // namespace
