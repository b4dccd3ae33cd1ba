// Recognising the server's echo of this client's own window commands.
#include "lumora/dataop/LWNetClient.h"
#include "tests/platform_support/ManualWallClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The command is registered as pending first; the reply is then offered as the server's line.
struct EchoCase {
    const char* name;
    std::string command;
    std::string reply;
    bool matches;
};

} // namespace

TEST(PendingCommands, EchoMatchesWholeWordsRegardlessOfCaseAndOuterBlanks)
{
    // The Win1 and Win10 rows run both ways because a plain prefix test would accept "Win1" as the
    // start of "Win10 success". The Rx1 row checks the same cut with no success word behind it.
    const std::vector<EchoCase> cases = {
        {"own echo", "vscene window open Stage Show Main Win1 0 0 960 540 Enc1\r\n",
         "vscene window open Stage Show Main Win1 0 0 960 540 Enc1 success", true},
        {"letter case", "VSCENE Window Close stage show main WIN1", "vscene window close Stage Show Main Win1 success",
         true},
        {"outer blanks", "  wscene2 window close Gallery W1  ", "   wscene2 window close Gallery W1 success  ", true},
        {"longer window name", "vscene window close Stage Show Main Win1",
         "vscene window close Stage Show Main Win10 success", false},
        {"shorter window name", "vscene window close Stage Show Main Win10",
         "vscene window close Stage Show Main Win1 success", false},
        {"other window", "wscene2 window move Gallery W1 top", "wscene2 window move Gallery W2 top success", false},
        {"word cut inside", "matrix set Enc1 Rx1", "matrix set Enc1 Rx12", false},
    };
    for (const EchoCase& each : cases) {
        SCOPED_TRACE(each.name);
        // A fresh client for each row, since an entry that a mismatch leaves pending could answer
        // for a later row.
        CLWNetClient client;
        client.AddPendingCommand(each.command);
        EXPECT_EQ(client.MatchPendingCommand(each.reply), each.matches);
    }
}

TEST(PendingCommands, EchoCountsOnlyWithinTheResponseTimeoutAndOnlyOnce)
{
    // The entries are stamped with the wall clock; a manual one makes each age exact.
    ManualWallClock clock;
    CLWNetClient client;
    client.CommandResponseTimeout = 200;
    const std::string line = "vscene window adjust Stage Show Main Win1 0 0 10 10";
    const std::string echo = line + " success";

    // Registered with a line end that the echo lacks, so the match must ignore it. Two equal
    // entries go in, and a single match takes both.
    client.AddPendingCommand(line + "\r\n");
    client.AddPendingCommand(line + "\r\n");
    EXPECT_TRUE(client.MatchPendingCommand(echo));
    EXPECT_FALSE(client.MatchPendingCommand(echo)) << "every matching entry is used up";

    struct AgeCase {
        const char* name;
        long long age;
        bool matches;
        bool kept;
    };
    const AgeCase cases[] = {
        {"just below the time-out", 199, true, false},
        {"at the time-out", 200, false, true},
        {"past the time-out", 201, false, false},
        {"stamped after the clock was set back", -1, false, false},
    };
    // At age 200 the first match fails but leaves the entry, the longer limit lets the second
    // succeed, and the third finds nothing. At 201 the first call already removes the entry, so
    // the longer limit cannot bring it back.
    for (const AgeCase& each : cases) {
        SCOPED_TRACE(each.name);
        client.CommandResponseTimeout = 200;
        client.AddPendingCommand(line + "\r\n");
        clock.Advance(each.age);
        EXPECT_EQ(client.MatchPendingCommand(echo), each.matches);
        client.CommandResponseTimeout = 60000;
        EXPECT_EQ(client.MatchPendingCommand(echo), each.kept) << "an expired entry is gone";
        EXPECT_FALSE(client.MatchPendingCommand(echo));
    }
}

TEST(PendingCommands, TwelfthEntryEmptiesTheList)
{
    CLWNetClient client;
    const auto command = [](int i) { return "wscene2 window close Gallery W" + std::to_string(i); };

    for (int i = 0; i < 11; ++i)
        client.AddPendingCommand(command(i));
    EXPECT_TRUE(client.MatchPendingCommand(command(0) + " success")) << "eleven entries are all kept";

    // Using up W0 left ten entries, so W20 is the eleventh and W21 the twelfth: the list empties
    // inside this loop, and W99 joins what was added since.
    for (int i = 0; i < 11; ++i)
        client.AddPendingCommand(command(i + 20));
    client.AddPendingCommand(command(99));
    EXPECT_FALSE(client.MatchPendingCommand(command(20) + " success"));
    EXPECT_TRUE(client.MatchPendingCommand(command(99) + " success"));
}

TEST(PendingCommands, RefusedLineOfAPendingBuilderStaysRegistered)
{
    // The client is never connected, so the open returns 0, yet its echo matches: the entry does
    // not depend on the line going out. The changetx call leaves no entry to match.
    CLWNetClient client;
    EXPECT_EQ(client.Wscene2WindowOpen("Gallery", "W5", 0, 0, 1, 1, "Enc2"), 0);
    client.VsceneWindowChangeTx("Stage Show Main Win1 Enc2");
    EXPECT_TRUE(client.MatchPendingCommand("wscene2 window open Gallery W5 0 0 1 1 Enc2 success"));
    EXPECT_FALSE(client.MatchPendingCommand("vscene window changetx Stage Show Main Win1 Enc2 success"));
}
