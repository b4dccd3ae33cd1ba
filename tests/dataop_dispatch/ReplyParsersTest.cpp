// The window-operation readers take a reply only in the exact shape of its kind:
// one word more or less, another fixed word or another kind is refused, and a
// refused reply leaves the record as it was.
#include "lumora/dataop/ReplyParsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The reply with one word added before, or taken from before, its final "success".
std::string WithWordAdded(const std::string& reply)
{
    // Cuts at the last space and puts a new ending on, so "... Win1 success" becomes "... Win1
    // extra success". The closing word stays right and only the word count is wrong.
    return reply.substr(0, reply.rfind(' ')) + " extra success";
}

std::string WithWordTaken(const std::string& reply)
{
    // Cuts twice, first the final word and then the one before it: "wscene2 window move Gallery W1
    // top success" becomes "wscene2 window move Gallery W1 success".
    const std::string head = reply.substr(0, reply.rfind(' '));
    return head.substr(0, head.rfind(' ')) + " success";
}

// Checks one reader against a list of valid replies, one for each kind. The kind is worked out
// from the position, replies[i] being kind firstKind + i, so the list must follow the order of the
// enum without gaps.
template <typename Record, typename Kind>
void ExpectExactShape(bool (*parse)(const char*, Kind, Record*), const std::vector<std::string>& replies, int firstKind)
{
    for (size_t i = 0; i < replies.size(); ++i) {
        const Kind kind = static_cast<Kind>(firstKind + static_cast<int>(i));
        const std::string& reply = replies[i];
        SCOPED_TRACE(reply);
        Record record;
        EXPECT_TRUE(parse(reply.c_str(), kind, &record));
        EXPECT_TRUE(parse((reply + "\r\n").c_str(), kind, &record)) << "line ends are not words";
        // Three near misses are made from each valid reply: one word more, one word less, and
        // "failed" in place of "success".
        for (const std::string& wrong : {WithWordAdded(reply), WithWordTaken(reply),
                                         reply.substr(0, reply.rfind(' ')) + " failed"}) {
            // A new record for each wrong reply, because the shared one was already filled by the
            // successful reads. An empty Wall and an X of -1 are the initial values, so finding
            // them shows that the refused reply wrote nothing there.
            Record untouched;
            EXPECT_FALSE(parse(wrong.c_str(), kind, &untouched)) << wrong;
            EXPECT_EQ(untouched.Wall, "");
            EXPECT_EQ(untouched.X, -1);
        }
        // Takes the next kind and wraps at the end: with four replies and firstKind 1, the last
        // one (i = 3) is tried as kind 1. The list needs at least two replies, or this would be
        // the reply's own kind.
        const Kind other = static_cast<Kind>(firstKind + static_cast<int>((i + 1) % replies.size()));
        EXPECT_FALSE(parse(reply.c_str(), other, &record));
        EXPECT_FALSE(parse(nullptr, kind, &record));
        EXPECT_FALSE(parse(reply.c_str(), kind, nullptr));
    }
}

} // namespace

TEST(ReplyParsers, VsceneRepliesOfExactlyTheirShape)
{
    ExpectExactShape<VsceneWindowReply, VsceneReplyKind>(ParseVsceneReply,
                                                         {
                                                             "vscene screen changetx Stage Show Main Enc2 success",
                                                             "vscene window changetx Stage Show Main Win1 Enc2 success",
                                                             "vscene window open Stage Show Main Win1 0 0 9 9 Enc2 success",
                                                             "vscene window close Stage Show Main Win1 success",
                                                             "vscene window adjust Stage Show Main Win1 0 0 9 9 success",
                                                             "vscene window move Stage Show Main Win1 top success",
                                                         },
                                                         0);
    // The kinds above run from 0 to 5. The text is a valid open reply, so 6 can only be refused
    // because it is out of range.
    VsceneWindowReply record;
    EXPECT_FALSE(ParseVsceneReply("vscene window open Stage Show Main Win1 0 0 9 9 Enc2 success",
                                  static_cast<VsceneReplyKind>(6), &record));
}

TEST(ReplyParsers, WsceneRepliesOfExactlyTheirShape)
{
    ExpectExactShape<WsceneWindowReply, WsceneReplyKind>(ParseWsceneReply,
                                                         {
                                                             "wscene2 window open Gallery W1 0 0 9 9 Enc2 success",
                                                             "wscene2 window close Gallery W1 success",
                                                             "wscene2 window adjust Gallery W1 0 0 9 9 success",
                                                             "wscene2 window move Gallery W1 top success",
                                                         },
                                                         1);
    // The first text has the right words for a close but begins with "vscene". The second is a
    // correct close reply read as kind 0, which lies below the first window operation, 1.
    WsceneWindowReply record;
    EXPECT_FALSE(ParseWsceneReply("vscene window close Gallery W1 success", WsceneReplyKind::WindowClose, &record));
    EXPECT_FALSE(ParseWsceneReply("wscene2 window close Gallery W1 success", static_cast<WsceneReplyKind>(0), &record));
}

TEST(ReplyParsers, NumbersAreTheWordsLeadingDigits)
{
    // Words in number positions do not have to be numbers for the reply to be accepted. "12px"
    // reads as 12, "x" has no leading digits and gives 0, and 99999999999 is held at the largest
    // 32-bit value instead of wrapping.
    WsceneWindowReply record;
    ASSERT_TRUE(ParseWsceneReply("wscene2 window adjust Gallery W1 12px -7 x 99999999999 success",
                                 WsceneReplyKind::WindowAdjust, &record));
    EXPECT_EQ(record.X, 12);
    EXPECT_EQ(record.Y, -7);
    EXPECT_EQ(record.Width, 0);
    EXPECT_EQ(record.Height, INT32_MAX);
}
