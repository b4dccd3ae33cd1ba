// Every command builder writes its line byte for byte as the control server
// receives it; lines with a line break in their arguments never leave.
#include "ProtocolTestSupport.h"

#include "lumora/dataop/LWNetClient.h"
#include "peer/TextPeer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One builder call and what it must leave behind: line is the text without its CR LF, pending
// tells whether the echo "<line> success" matches a pending command, and awaited whether either of
// the two reply flags is raised.
struct BuilderCase {
    std::function<int(CLWNetClient&)> call; // -1 for builders without a result
    std::string line;
    bool pending;
    bool awaited;
};

// Lets builders that return nothing share the table with the others. The -1 differs from both 0, a
// refused command, and 1, an accepted one.
int NoResult(const std::function<void()>& call)
{
    call();
    return -1;
}

} // namespace

TEST(CommandLines, EveryBuilderWritesItsLine)
{
    TextPeer peer("127.0.0.30");
    ASSERT_TRUE(peer.Start());
    CLWNetClient client;
    client.SetTimings(FastTimings());
    ASSERT_EQ(client.Connect("127.0.0.30", TextPeer::kPort), 1);

    // The order of the rows matters, as the peer's bytes are compared with all the lines joined in
    // this order. Some rows fix where the line departs from the arguments: the getjson row drops
    // "Gallery", "  Rx1  " is trimmed, and an empty argument still leaves the space after "get".
    const std::vector<BuilderCase> cases = {
        {[](CLWNetClient& c) { return NoResult([&] { c.Wscene2GetJson("Gallery"); }); }, "wscene2 getjson", false, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.MatrixGet(); }); }, "matrix get", false, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.MatrixGet("  Rx1  "); }); }, "matrix get Rx1", false, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.MatrixGet(""); }); }, "matrix get ", false, false},
        {[](CLWNetClient& c) { return c.MatrixSet("Enc1 Rx1 Rx2"); }, "matrix set Enc1 Rx1 Rx2", true, false},
        {[](CLWNetClient& c) { return c.MsceneChange("MV1 Quad W1 Enc2"); }, "mscene change MV1 Quad W1 Enc2", true,
         false},
        {[](CLWNetClient& c) { return NoResult([&] { c.VsceneWindowChangeTx("Stage Show Main Win1 Enc2"); }); },
         "vscene window changetx Stage Show Main Win1 Enc2", false, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.VsceneScreenChangeTx("Stage", "Show", "Main", "Enc3"); }); },
         "vscene screen changetx Stage Show Main Enc3", false, false},
        {[](CLWNetClient& c) { return c.VsceneWindowOpen("Stage", "Show", "Main", "Win3", 0, 0, 1920, 1080, "Enc3"); },
         "vscene window open Stage Show Main Win3 0 0 1920 1080 Enc3", true, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.VsceneWindowClose("Stage", "Show", "Main", "Win3"); }); },
         "vscene window close Stage Show Main Win3", true, false},
        {[](CLWNetClient& c) { return c.VsceneWindowAdjust("Stage", "Show", "Main", "Win2", -10, 20, 640, 360); },
         "vscene window adjust Stage Show Main Win2 -10 20 640 360", true, false},
        {[](CLWNetClient& c) {
             // The expected line ends in "top" although "bottom" is passed, and the wscene2 row
             // does the same with "down". In the mview row "tile" likewise becomes "overlay".
             return NoResult([&] { c.VsceneWindowMove("Stage", "Show", "Main", "Win2", "bottom"); });
         },
         "vscene window move Stage Show Main Win2 top", true, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.VsceneLayoutGetJson("Stage", "Show"); }); },
         "vscene layout getjson Stage Show", false, true},
        {[](CLWNetClient& c) { return c.MviewSet("MV1", "tile", "W1 Enc1 W2 Enc2"); },
         "mview set MV1 overlay W1 Enc1 W2 Enc2", false, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.VsceneActive("Bühne", "Split"); }); },
         "vscene active Bühne Split", false, false},
        {[](CLWNetClient& c) { return c.ParamSet("volume 40"); }, "param set volume 40", false, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.MsceneActive("MV1 PiP"); }); }, "mscene active MV1 PiP", false,
         false},
        {[](CLWNetClient& c) { return NoResult([&] { c.ParamGet("volume brightness"); }); },
         "param get volume brightness", false, true},
        {[](CLWNetClient& c) { return c.SendCommand("scene connect Hall-Day Enc1 Enc2 null null;"); },
         "scene connect Hall-Day Enc1 Enc2 null null;", false, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.Wscene2Active("Gallery Gallery-Pair"); }); },
         "wscene2 active Gallery Gallery-Pair", false, false},
        {[](CLWNetClient& c) { return c.Wscene2WindowOpen("Gallery", "W3", 0, 0, 1, 1, "Enc1"); },
         "wscene2 window open Gallery W3 0 0 1 1 Enc1", true, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.Wscene2WindowClose("Gallery", "W3"); }); },
         "wscene2 window close Gallery W3", true, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.Wscene2WindowAdjust("Gallery", "W1", 1, 0, 2, 1); }); },
         "wscene2 window adjust Gallery W1 1 0 2 1", true, false},
        {[](CLWNetClient& c) { return NoResult([&] { c.Wscene2WindowMove("Gallery", "W1", "down"); }); },
         "wscene2 window move Gallery W1 top", true, false},
    };

    std::string expected;
    for (const BuilderCase& each : cases) {
        SCOPED_TRACE(each.line);
        // Both flags are cleared before each call, since one raised by an earlier row would
        // otherwise count for this one.
        client.ReplyAwaited = 0;
        client.LayoutReplyAwaited = 0;
        const int result = each.call(client);
        EXPECT_TRUE(result == -1 || result == 1);
        // Either flag satisfies the check, so the table does not tell which of the two a builder
        // raises.
        EXPECT_EQ(client.ReplyAwaited == 1 || client.LayoutReplyAwaited == 1, each.awaited);
        // The echo is handed over directly instead of coming from the peer, so the result depends
        // only on what the builder has just recorded.
        EXPECT_EQ(client.MatchPendingCommand(each.line + " success"), each.pending);
        expected += each.line + "\r\n";
    }
    // The bytes arrive in pieces at any time, so the test waits for the full length first and then
    // compares. A missing, changed or reordered line shows up in the comparison.
    ASSERT_TRUE(WaitUntil([&] { return peer.ReceivedBytes().size() >= expected.size(); }, 3000));
    EXPECT_EQ(peer.ReceivedBytes(), expected);
}

TEST(CommandLines, ArgumentsWithALineBreakAreRefusedAndLogged)
{
    LogCapture log;
    TextPeer peer("127.0.0.36");
    ASSERT_TRUE(peer.Start());
    CLWNetClient client;
    client.SetTimings(FastTimings());
    ASSERT_EQ(client.Connect("127.0.0.36", TextPeer::kPort), 1);

    // Each refused call carries a different break: CR LF in the middle, a trailing LF, a lone CR
    // and a trailing CR LF. Sent as it stands, this first one would reach the server as two lines,
    // the second beginning with "matrix set".
    EXPECT_EQ(client.VsceneWindowOpen("Stage\r\nmatrix set Enc1 Rx1", "Show", "Main", "Win1", 0, 0, 1, 1, "Enc1"), 0);
    EXPECT_EQ(client.MatrixSet("Enc1 Rx1\n"), 0);
    EXPECT_EQ(client.SendCommand("config get version\rconfig get version"), 0);
    // ParamGet returns nothing, so its refusal is seen from ReplyAwaited staying 0; an accepted
    // call raises one of the reply flags.
    client.ParamGet("volume\r\n");
    EXPECT_EQ(client.ReplyAwaited, 0);
    // A refused command must not be remembered as pending either, or a later echo would be taken
    // for its answer.
    EXPECT_FALSE(client.MatchPendingCommand("matrix set Enc1 Rx1 success"));

    // A valid command follows the refused ones on the same link. TCP keeps the order, so once this
    // line has arrived, anything sent before it would be in the record too.
    EXPECT_EQ(client.SendCommand("config get devicejsonstring"), 1);
    ASSERT_TRUE(peer.WaitForLines(1, 2000));
    EXPECT_EQ(peer.ReceivedBytes(), "config get devicejsonstring\r\n");
    // The log shows the break as a backslash and the letter n, which keeps the entry on one line.
    EXPECT_NE(log.Text().find("command refused, its arguments hold a line break: matrix set Enc1 Rx1\\n"),
              std::string::npos);
}

TEST(CommandLines, KeepAliveIsConfigGetVersion)
{
    TextPeer peer("127.0.0.31");
    ASSERT_TRUE(peer.Start());
    CLWNetClient client;
    client.SetTimings(FastTimings());
    ASSERT_EQ(client.Connect("127.0.0.31", TextPeer::kPort), 1);
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 1000));
    // Something has to be received before keep-alives begin, and the peer can only send on a link
    // it has accepted, hence the wait above.
    peer.SendReply("config version: 3.2.1");

    ASSERT_TRUE(peer.WaitForLines(1, 2000));
    // The test sends nothing itself, so the first line is the keep-alive: 18 characters plus CR LF
    // make 20 bytes. Only these are compared, as more keep-alives may have followed.
    EXPECT_EQ(peer.ReceivedBytes().substr(0, 20), "config get version\r\n");
}
