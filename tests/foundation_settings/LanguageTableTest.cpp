// The ini reader, the text file with its UTF-16 and code-page lines, and the
// language table.
#include "TestFolder.h"

#include "lumora/foundation/IniFile.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/StdioFileEx.h"
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

namespace {

using Table = std::map<std::wstring, std::wstring>;

// The table starts with a stale entry that no expected result contains, so each comparison also
// shows that Parse empties the table before filling it.
Table ParseFile(const std::filesystem::path& path)
{
    CIniFile file;
    EXPECT_EQ(file.Load(path.wstring()), 1);
    Table table{{L"stale", L"entry"}};
    file.Parse(table);
    return table;
}

// Collects lines until ReadString gives false. The lines come without their line ends, and a last
// line that has none is still returned.
std::vector<std::wstring> ReadLines(const std::filesystem::path& path)
{
    CStdioFileEx file;
    EXPECT_TRUE(file.Open(path.wstring(), CStdioFileEx::modeRead | CStdioFileEx::typeText));
    std::vector<std::wstring> lines;
    std::wstring line;
    while (file.ReadString(line))
        lines.push_back(line);
    return lines;
}

class LanguageTableTest : public ::testing::Test {
protected:
    // The code page is a setting of the whole process, so a test that changes it must not leave it
    // to the next one.
    void TearDown() override { SetAnsiCodePage(CP_UTF8); }

    std::filesystem::path File(const char* name) const { return folder.root / name; }

    TestFolder folder;
};

TEST_F(LanguageTableTest, IniLinesGiveTheirPairs)
{
    // Blanks before a key are dropped, the first equals sign splits the line, and the first of two
    // equal keys wins. Section lines, lines starting with a semicolon, lines without a key and
    // lines without an equals sign give no pair.
    WriteBytes(File("lines.ini"), "  UI_BUTTON_OK=OK\r\n"
                                  "UI_SPACED = text\r\n"
                                  "TWO=a=b\r\n"
                                  "EMPTY=\r\n"
                                  "TWICE=first\r\n"
                                  "[Other]\r\n"
                                  "  [Indented]\r\n"
                                  "; COMMENT=1\r\n"
                                  "\t; INDENTED_COMMENT=1\r\n"
                                  "=no key\r\n"
                                  "no equals sign\r\n"
                                  "TWICE=second\r\n"
                                  "LAST=unterminated");
    // Blanks around the equals sign are kept: "UI_SPACED = text" gives the key "UI_SPACED " and
    // the text " text".
    const Table expected{{L"UI_BUTTON_OK", L"OK"}, {L"UI_SPACED ", L" text"}, {L"TWO", L"a=b"},
                         {L"EMPTY", L""},          {L"TWICE", L"first"},     {L"LAST", L"unterminated"}};
    EXPECT_EQ(ParseFile(File("lines.ini")), expected);

    CIniFile missing;
    EXPECT_EQ(missing.Load(File("absent.ini").wstring()), 0);
    Table untouched{{L"a", L"b"}};
    // Parsing after a failed load still clears the table that was passed in.
    missing.Parse(untouched);
    EXPECT_TRUE(untouched.empty());
}

TEST_F(LanguageTableTest, Utf16FilesAreReadAsUtf16)
{
    {
        // The inner block closes the file before its bytes are read back.
        CStdioFileEx out;
        ASSERT_TRUE(out.Open(File("wide.ini").wstring(), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite |
                                                              CStdioFileEx::typeBinary | CStdioFileEx::modeWriteUnicode));
        out.WriteString(L"[UI]\r\nUI_BUTTON_OK=\u786E\u5B9A\r\n");
        // The smile lies beyond U+FFFF, so the file holds it as a surrogate pair and reading must
        // join the two halves. The line ends differ on purpose: a single line feed, then a lone
        // carriage return at the end of the file, which is dropped from the last line.
        out.WriteString(L"SMILE=\U0001F600\nLONE=cr\r");
    }
    const std::string bytes = ReadBytes(File("wide.ini"));
    ASSERT_GE(bytes.size(), 4u);
    // The file begins with the byte order mark FF FE, then "[" as 5B 00, low byte first. The
    // length 4 is given because the literal contains a zero byte.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE[\0", 4));

    CStdioFileEx probe;
    ASSERT_TRUE(probe.Open(File("wide.ini").wstring(), CStdioFileEx::modeRead | CStdioFileEx::typeText));
    EXPECT_TRUE(probe.IsUnicodeFile());
    EXPECT_EQ(ReadLines(File("wide.ini")),
              (std::vector<std::wstring>{L"[UI]", L"UI_BUTTON_OK=\u786E\u5B9A", L"SMILE=\U0001F600", L"LONE=cr"}));
}

TEST_F(LanguageTableTest, OtherFilesAreConvertedFromTheAnsiCodePage)
{
    WriteBytes(File("utf8.ini"), "\xEF\xBB\xBFKEY=caf\xC3\xA9\r\n");
    // A UTF-8 mark isn't recognised: under code page 1252 its three bytes become three characters
    // at the front of the key, and the two bytes of the accented letter become two characters.
    SetAnsiCodePage(1252);
    EXPECT_EQ(ParseFile(File("utf8.ini")), (Table{{L"\u00EF\u00BB\u00BFKEY", L"caf\u00C3\u00A9"}}));
    // In code page 936 each of the two characters takes two bytes: C8 B7 and B6 A8.
    SetAnsiCodePage(936);
    WriteBytes(File("gbk.ini"), "KEY=\xC8\xB7\xB6\xA8\r\n");
    EXPECT_EQ(ParseFile(File("gbk.ini")), (Table{{L"KEY", L"\u786E\u5B9A"}}));
}

TEST_F(LanguageTableTest, CodePageLinesComeInPiecesOf4095Bytes)
{
    // The first line has 4095 + 3 = 4098 bytes, so it comes as 4095 letters and then "bcd". The
    // line of 4094 fills a piece together with its carriage return, and must still come whole,
    // with no stray return or empty line after it.
    const std::string longLine(4095, 'a');
    WriteBytes(File("long.ini"), longLine + "bcd\r\n" + std::string(4094, 'x') + "\r\nnext");
    EXPECT_EQ(ReadLines(File("long.ini")), (std::vector<std::wstring>{std::wstring(4095, L'a'), L"bcd",
                                                                      std::wstring(4094, L'x'), L"next"}));
}

TEST_F(LanguageTableTest, TranslateAddsMissingKeysWithAnEmptyText)
{
    WriteBytes(File("Language_ENG.ini"), "UI_BUTTON_OK=OK\r\n");
    CLanguageTable* table = CLanguageTable::GetInstance();
    table->Load(folder.root.wstring() + L"/", 1);
    EXPECT_EQ(table->Translate(L"UI_BUTTON_OK"), L"OK");
    // Taken after the first lookup, which found its key, so the difference of one comes from the
    // missing key alone.
    const size_t count = table->GetCount();
    EXPECT_EQ(table->Translate(L"UI_NOT_THERE"), L"");
    EXPECT_EQ(table->GetCount(), count + 1);
    CLanguageTable::ReleaseInstance();
}

TEST_F(LanguageTableTest, OnlyLanguageTwoLoadsTheChineseFile)
{
    WriteBytes(File("Language_ENG.ini"), "WHICH=english\r\n");
    WriteBytes(File("Language_CHS.ini"), "WHICH=chinese\r\n");
    for (const auto& [language, expected] :
         std::vector<std::pair<int, std::wstring>>{{1, L"english"}, {0, L"english"}, {3, L"english"}, {2, L"chinese"}}) {
        // A new instance for each number keeps the text of the previous language from answering.
        // The numbers 0 and 3 fall back to the English file.
        CLanguageTable* table = CLanguageTable::GetInstance();
        EXPECT_EQ(table->Load(folder.root.wstring() + L"/", language), 1);
        EXPECT_EQ(table->Translate(L"WHICH"), expected) << language;
        CLanguageTable::ReleaseInstance();
    }
}

} // namespace
