#include "lumora/dataop/ReplyParsers.h"

#include "lumora/foundation/TextHelpers.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Where a kind keeps its fields, as word numbers counted from 1; 0 where the reply
// has no such word. A rectangle is four words from `rect` on.
struct ReplyShape {
    size_t words;
    const char* noun;
    const char* operation;
    size_t window;
    size_t rect;
    size_t source;
    size_t stacking;
};

// Indexed by VsceneReplyKind; wall, layout and screen are words 4 to 6 in every kind.
constexpr ReplyShape kVsceneShapes[] = {
    {8, "screen", "changetx", 0, 0, 7, 0},
    {9, "window", "changetx", 7, 0, 8, 0},
    {13, "window", "open", 7, 8, 12, 0},
    {8, "window", "close", 7, 0, 0, 0},
    {12, "window", "adjust", 7, 8, 0, 0},
    {9, "window", "move", 7, 0, 0, 8},
};

// Indexed by WsceneReplyKind - 1; the wall is word 4 and the window word 5 in every kind.
constexpr ReplyShape kWsceneShapes[] = {
    {11, "window", "open", 5, 6, 10, 0},
    {6, "window", "close", 5, 0, 0, 0},
    {10, "window", "adjust", 5, 6, 0, 0},
    {7, "window", "move", 5, 0, 0, 6},
};

// The reply's words without its line ends, or an empty list when they do not have
// the shape's count, fixed words and final "success".
std::vector<std::string> WordsOfShape(const char* reply, const char* family, const ReplyShape& shape)
{
    std::string text(reply);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    std::vector<std::string> words;
    SplitText(text, " ", words);
    if (words.size() != shape.words || words[0] != family || words[1] != shape.noun ||
        words[2] != shape.operation || words.back() != "success")
        words.clear();
    return words;
}

// The word's leading decimal integer; 0 without leading digits, clamped to 32 bits.
int32_t LeadingNumber(const std::string& word)
{
    const long value = std::strtol(word.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Word n (from 1), or the empty text for 0.
std::string WordAt(const std::vector<std::string>& words, size_t n)
{
    return n == 0 ? std::string() : words[n - 1];
}

template <typename Record>
void FillCommon(const std::vector<std::string>& words, const ReplyShape& shape, Record& record)
{
    if (shape.rect != 0) {
        record.X = LeadingNumber(words[shape.rect - 1]);
        record.Y = LeadingNumber(words[shape.rect]);
        record.Width = LeadingNumber(words[shape.rect + 1]);
        record.Height = LeadingNumber(words[shape.rect + 2]);
    }
    record.Window = WordAt(words, shape.window);
    record.Source = WordAt(words, shape.source);
    record.Stacking = WordAt(words, shape.stacking);
}

} // namespace

bool ParseVsceneReply(const char* reply, VsceneReplyKind kind, VsceneWindowReply* record)
{
    const auto index = static_cast<size_t>(kind);
    if (reply == nullptr || record == nullptr || index >= std::size(kVsceneShapes))
        return false;
    const ReplyShape& shape = kVsceneShapes[index];
    const std::vector<std::string> words = WordsOfShape(reply, "vscene", shape);
    if (words.empty())
        return false;
    VsceneWindowReply filled;
    filled.Wall = words[3];
    filled.Layout = words[4];
    filled.Screen = words[5];
    FillCommon(words, shape, filled);
    *record = std::move(filled);
    return true;
}

bool ParseWsceneReply(const char* reply, WsceneReplyKind kind, WsceneWindowReply* record)
{
    const auto index = static_cast<size_t>(kind) - 1;
    if (reply == nullptr || record == nullptr || index >= std::size(kWsceneShapes))
        return false;
    const ReplyShape& shape = kWsceneShapes[index];
    const std::vector<std::string> words = WordsOfShape(reply, "wscene2", shape);
    if (words.empty())
        return false;
    WsceneWindowReply filled;
    filled.Wall = words[3];
    FillCommon(words, shape, filled);
    *record = std::move(filled);
    return true;
}
