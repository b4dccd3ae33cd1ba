// The one reader of outside JSON text: what it refuses it refuses with a reason,
// and nothing it is given throws.
#include "lumora/foundation/JsonText.h"

#include <gtest/gtest.h>

namespace {

// Nested(2) is "[[1]]": the depth counts the arrays, not the number inside.
std::string Nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST(ParseJsonText, RefusesTextThatIsNotJsonOrNestsTooDeepWithAReason)
{
    // The depth cases lie one below and one above the limit and leave the limit itself open.
    // Unclosed texts of 50000 and 100000 levels must be refused without using up the stack.
    const struct {
        const char* name;
        std::string text;
        bool parses;
    } cases[] = {
        {"an object", R"({"a":[1,{"b":"c"}]})", true},
        {"nesting at the depth limit", Nested(kJsonDepthLimit - 1), true},
        {"nesting one beyond the depth limit", Nested(kJsonDepthLimit + 1), false},
        {"the nesting of a reply that ended Tarn", std::string(1100, '[') + std::string(1100, ']'), false},
        {"a deep nesting that never closes", std::string(100000, '['), false},
        {"deep objects that never close", Repeated(R"({"a":)", 50000), false},
        {"a web page", "<html><title>x</title></html>", false},
        {"an empty text", "", false},
        {"a cut text", R"([{"name":"Z","pa)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value root(7);
        // Starts non-empty so that a successful parse has to clear it; afterwards it is empty
        // exactly when the text parsed.
        std::string error = "old";
        EXPECT_EQ(ParseJsonText(c.text, root, error), c.parses);
        EXPECT_EQ(error.empty(), c.parses) << error;
    }
}

TEST(ParseJsonText, ACTextIsReadWholeAndNullIsRefused)
{
    Json::Value root;
    EXPECT_TRUE(ParseJsonText(R"({"n":2})", root));
    EXPECT_EQ(root["n"].asInt(), 2);
    // The cast picks the overload for C strings, which must test for null before it reads.
    EXPECT_FALSE(ParseJsonText(static_cast<const char*>(nullptr), root));
    // The depth limit holds for C strings too.
    EXPECT_FALSE(ParseJsonText(Nested(2000).c_str(), root));
}

} // namespace
