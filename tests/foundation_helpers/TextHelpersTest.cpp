/*
 * Pins down the edge behaviour of the small text, number, encoding, folder and formatting helpers
 * that other code relies on. Each test calls the helpers directly with literal inputs. Output
 * arguments are filled with marker values first, which shows whether a call replaced them or left
 * them alone. The folder test works on real directories named after the process id and removes
 * them itself.
 */
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/TextFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

TEST(TextHelpers, TrimRemovesBlanksOnlyAtBothEnds)
{
    EXPECT_EQ(TrimText(std::string("  a b  ")), "a b");
    EXPECT_EQ(TrimText(std::string("   ")), "");
    // Only spaces count as blanks; a tab stays.
    EXPECT_EQ(TrimText(std::string("\ta ")), "\ta");
    EXPECT_EQ(TrimText(std::wstring(L"  \x4E2D\x6587  ")), L"\x4E2D\x6587");
}

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

TEST(TextHelpers, SplitTextTable)
{
    // The text is trimmed first. An empty piece in the middle is dropped, but one after the last
    // separator is kept: "a,,b," gives "a", "b" and "".
    const SplitCase cases[] = {
        {"a,,b,", {"a", "b", ""}},
        {"abc", {"abc"}},
        {"   ", {""}},
        {" a,b ", {"a", "b"}},
    };
    for (const auto& c : cases) {
        // A successful split replaces the old content of the list.
        std::vector<std::string> pieces{"stale"};
        EXPECT_EQ(SplitText(std::string(c.text), ",", pieces), static_cast<int>(c.pieces.size())) << c.text;
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
    // With an empty text or an empty separator the result is 0 and the list stays as it was.
    std::vector<std::string> untouched{"kept"};
    EXPECT_EQ(SplitText(std::string(), ",", untouched), 0);
    EXPECT_EQ(SplitText(std::string("a,b"), "", untouched), 0);
    EXPECT_EQ(untouched, std::vector<std::string>{"kept"});

    std::vector<std::wstring> wide;
    EXPECT_EQ(SplitText(std::wstring(L"x;;y;"), L";", wide), 3);
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"x", L"y", L""}));
}

TEST(TextHelpers, ReplaceAllScansOnAfterEachReplacement)
{
    // The search goes on behind the inserted text; starting over at its front would find a new "a"
    // each time and never end.
    EXPECT_EQ(ReplaceAll(std::string("aaa"), "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll(std::string("a-b-c"), "-", "+"), "a+b+c");
    // An empty search text matches nothing, so the input comes back unchanged.
    EXPECT_EQ(ReplaceAll(std::string("abc"), "", "x"), "abc");
    EXPECT_EQ(ReplaceAll(std::string("abc"), "b", ""), "abc");
}

TEST(TextHelpers, EqualsAndContainsTrimAndOptionallyIgnoreCase)
{
    EXPECT_TRUE(TextEquals(" Abc", "abc ", false));
    // The last argument asks for an exact match of case; the outer blanks are trimmed either way.
    EXPECT_FALSE(TextEquals(" Abc", "abc ", true));
    EXPECT_TRUE(TextContains(" Hello World ", "WORLD", false));
    EXPECT_FALSE(TextContains("Hello World", "WORLD", true));
}

TEST(TextHelpers, SplitAtFirstOfAndSplitToNumbers)
{
    std::string left = "L";
    std::string right = "R";
    // The last argument is a set of characters, not one separator: here either 'x' or ',' splits.
    EXPECT_TRUE(SplitAtFirstOf("10x20", left, right, "x,"));
    EXPECT_EQ(left, "10");
    EXPECT_EQ(right, "20");

    left = "L";
    right = "R";
    // When nothing splits, both outputs keep their old values, as the "L" and "R" checks below
    // show.
    EXPECT_FALSE(SplitAtFirstOf("1020", left, right, "x,"));
    EXPECT_FALSE(SplitAtFirstOf("", left, right, "x"));
    EXPECT_FALSE(SplitAtFirstOf("1x2", left, right, ""));
    EXPECT_EQ(left, "L");
    EXPECT_EQ(right, "R");

    int first = -1;
    int second = -1;
    EXPECT_TRUE(SplitToNumbers("10x20", first, second, "x,"));
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 20);
    // A part that is no number becomes 0 and the call still succeeds, so true means only that a
    // separator was found.
    EXPECT_TRUE(SplitToNumbers("ax,7", first, second, ","));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 7);
}

TEST(TextHelpers, JoinWithSeparatorNeedsBothParts)
{
    EXPECT_EQ(JoinWithSeparator("a", "b", "_"), "a_b");
    EXPECT_EQ(JoinWithSeparator("", "b", "_"), "");
    EXPECT_EQ(JoinWithSeparator("a", "", "_"), "");
}

TEST(TextHelpers, IsIpv4AddressTable)
{
    // Four parts from 0 to 255 are required. Leading zeros pass, but signs and outer blanks do
    // not: this check does not trim.
    const std::pair<const char*, bool> cases[] = {
        {"10.1.2.3", true},   {"0.0.0.0", true},    {"255.255.255.255", true}, {"001.002.003.004", true},
        {"10.1.2", false},    {"10.1.2.256", false}, {"10.1..3", false},       {"10.1.2.3 ", false},
        {" 10.1.2.3", false}, {"10.1.2.3.4", false}, {"+1.2.3.4", false},      {"a.b.c.d", false},
        {"", false},          {"....", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsIpv4Address(text), expected) << '"' << text << '"';
    EXPECT_FALSE(IsIpv4Address(nullptr));
}

TEST(TextHelpers, Utf8AndWideConversionsRoundTrip)
{
    // The two Chinese characters take three bytes each and the accented letter two, so lengths
    // differ between the forms.
    const std::string utf8 = "Zone \xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9";
    const std::wstring wide = Utf8ToWide(utf8);
    EXPECT_EQ(wide, L"Zone \x4E2D\x6587 caf\xE9");
    EXPECT_EQ(WideToUtf8(wide), utf8);
    EXPECT_EQ(Utf8ToWide(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(WideToUtf8(L""), "");
    // The ANSI code page is UTF-8 unless a setting says otherwise.
    EXPECT_EQ(WideToAnsi(wide), utf8);
}

TEST(TextHelpers, IsUtf8TextNeedsEvidenceOfLongSequences)
{
    EXPECT_TRUE(IsUtf8Text("\xE4\xB8\xAD"));
    // A 4-byte sequence counts as evidence too, even after plain letters.
    EXPECT_TRUE(IsUtf8Text("ab\xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsUtf8Text("abc"));
    EXPECT_FALSE(IsUtf8Text("\xC3\xA9x"));  // only 2-byte sequences prove nothing
    EXPECT_FALSE(IsUtf8Text("\xE4\xB8"));   // too short
    EXPECT_FALSE(IsUtf8Text("ab\xE4\xB8")); // sequence does not fit
    // The second byte is a plain letter where a continuation byte is due.
    EXPECT_FALSE(IsUtf8Text("\xE4\x41\xAD"));
    // 0xF8 cannot start a sequence in UTF-8.
    EXPECT_FALSE(IsUtf8Text("\xF8\x80\x80\x80"));
}

TEST(TextHelpers, MakeRandomDigitsGivesEightDigits)
{
    const std::string digits = MakeRandomDigits();
    ASSERT_EQ(digits.size(), 8u);
    for (char c : digits)
        EXPECT_TRUE(c >= '0' && c <= '9');
}

TEST(TextHelpers, LocalTimeMsIsNearTheClock)
{
    const int64_t ms = GetLocalTimeMs();
    const int64_t now = static_cast<int64_t>(std::time(nullptr)) * 1000;
    // time() cuts to whole seconds, so a gap of nearly 1000 ms is normal; 2000 also allows for a
    // second that turns between the calls.
    EXPECT_LT(std::llabs(ms - now), 2000);
}

TEST(TextHelpers, CreateFolderPathCreatesFoldersButNotTheFilePart)
{
    const auto root = std::filesystem::temp_directory_path() / ("corvane_folders_" + std::to_string(::getpid()));
    // Clears what an aborted run with the same process id may have left behind.
    std::filesystem::remove_all(root);
    // The part after the last slash counts as a file name and is not created.
    CreateFolderPath(Utf8ToWide(root.string() + "/a/b/file.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
    EXPECT_FALSE(std::filesystem::exists(root / "a" / "b" / "file.txt"));
    // A pattern is true when at least one entry matches; here the folder "b" does.
    EXPECT_TRUE(FileExists(Utf8ToWide(root.string() + "/a/*")));
    EXPECT_FALSE(FileExists(Utf8ToWide(root.string() + "/a/none*")));
    std::filesystem::remove_all(root);
}

TEST(TextHelpers, ModuleFolderEndsWithSeparator)
{
    const std::wstring folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'/');
    // Folders count as existing too, even with the slash at the end.
    EXPECT_TRUE(FileExists(folder));
}

TEST(TextFormat, WideFormatsTakeWideTexts)
{
    EXPECT_EQ(FormatText(L"%s=%d", L"\x4E2D", 5), L"\x4E2D=5");
    // In a wide format %s takes wide text and %S narrow text, unlike the standard C rule. The
    // width 5 pads "ab" with three blanks on the left.
    EXPECT_EQ(FormatText(L"%S|%5s|%%", "narrow", L"ab"), L"narrow|   ab|%");
    EXPECT_EQ(FormatText("%s%04d", "log", 7), "log0007");
}

} // namespace

// A generator seeded from the clock's seconds on each call would repeat itself here. With evenly
// spread digits, 100 draws make 4950 pairs among 100 million values, so a chance repeat is about 1
// in 20000.
TEST(TextHelpers, MakeRandomDigitsDrawsDifferentDigitsWithinOneSecond)
{
    std::set<std::string> drawn;
    for (int i = 0; i < 100; ++i)
        drawn.insert(MakeRandomDigits());
    EXPECT_EQ(drawn.size(), 100u);
}

TEST(TextHelpers, PutNumberInTextFillsOnlyTheFirstNumberSlot)
{
    // The text is treated as data, not as a format: other slots such as %s and %n stay as they
    // are, and so does a second %d or a lone percent sign.
    const struct {
        const wchar_t* text;
        long long number;
        const wchar_t* expected;
    } cases[] = {
        {L"At most %d windows", 2, L"At most 2 windows"},
        {L"%d of %d", 3, L"3 of %d"},
        {L"no slot", 4, L"no slot"},
        {L"%s%n%d", 5, L"%s%n5"},
        {L"%", 6, L"%"},
        {L"", 7, L""},
        {L"%d", -1, L"-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.text));
        EXPECT_EQ(PutNumberInText(c.text, c.number), c.expected);
    }
}
