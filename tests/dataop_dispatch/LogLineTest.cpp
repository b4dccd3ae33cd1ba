// Every recognised reply leaves its line in the application log, and outside text
// reaches the log only as an argument.
#include "DispatchSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReplyLog, RecognisedRepliesAndUnknownOnesAreLogged)
{
    LogFile log;
    OwnerRecorder owner;
    DispatchLink link("127.0.0.44", owner);
    ASSERT_TRUE(link.Linked());
    const struct {
        std::string reply;
        std::string line;
    } cases[] = {
        {"vscene window close Stage Show Main Win2 success", "recv vscene window close!\r\n"},
        {"x device json string: none", "recv device json string!\r\n"},
        {"param info:\r\nvolume 1", "recv param info!\r\n"},
        {"notify endpoint + %s%n%x Enc9", "recv notify endpoint:notify endpoint + %s%n%x Enc9\r\n"},
        {"hello %s%n", "recv a unknown message: hello %s%n\r\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.reply);
        link.Play(each.reply);
        EXPECT_NE(log.Text().find(each.line), std::string::npos) << log.Text();
    }
}
