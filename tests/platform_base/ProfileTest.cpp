/*
 * Checks the private profile functions against a real INI file, then the conversions between wide
 * text and code pages. The fixture gives each profile test a folder of its own with no INI file in
 * it and removes the folder afterwards. The tests fill the file through the write calls or as raw
 * bytes, and compare either what the read calls return or the exact bytes on disk.
 */
#include "platform/base/CodePage.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process share the name, which works because TearDown removes
        // the folder.
        m_folder = std::filesystem::temp_directory_path() / ("corvane_ini_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_path = (m_folder / "delayed.ini").wstring();
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Content() const
    {
        std::ifstream in(std::filesystem::path(m_path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path m_folder;
    std::wstring m_path;
};

TEST_F(ProfileTest, MissingFileGivesDefaults)
{
    wchar_t buffer[32];
    EXPECT_EQ(GetPrivateProfileIntW(L"MISC", L"COMMAND_RESPONSE_TIMEOUT", 5000, m_path.c_str()), 5000u);
    // The returned length leaves out the terminating null: 4 for "none".
    EXPECT_EQ(GetPrivateProfileStringW(L"MISC", L"NAME", L"none", buffer, 32, m_path.c_str()), 4u);
    EXPECT_STREQ(buffer, L"none");
}

TEST_F(ProfileTest, WriteCreatesFileAndSectionWithCrLf)
{
    ASSERT_TRUE(WritePrivateProfileStringW(L"MISC", L"OPERATE_TX_INTERVAL_TIME", L"300", m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"MISC", L"OPERATE_LAYOUT_INTERVAL_TIME", L"500", m_path.c_str()));
    // A section not yet in the file goes to its end, and each of the two characters is stored as
    // three UTF-8 bytes.
    ASSERT_TRUE(WritePrivateProfileStringW(L"Other", L"Key", L"\x4E2D\x6587", m_path.c_str()));
    EXPECT_EQ(Content(), "[MISC]\r\nOPERATE_TX_INTERVAL_TIME=300\r\nOPERATE_LAYOUT_INTERVAL_TIME=500\r\n"
                         "[Other]\r\nKey=\xE4\xB8\xAD\xE6\x96\x87\r\n");
    wchar_t buffer[32];
    GetPrivateProfileStringW(L"other", L"KEY", L"", buffer, 32, m_path.c_str());
    EXPECT_STREQ(buffer, L"\x4E2D\x6587");
}

TEST_F(ProfileTest, KeysAndSectionsIgnoreCaseAndUpdateInPlace)
{
    // The blanks around the key and the value must not count when reading. The later write keeps
    // the file's own spelling of section and key but drops those blanks.
    std::ofstream(std::filesystem::path(m_path), std::ios::binary) << "[misc]\r\n Operate_Tx_Interval_Time = 250 \r\nX=1\r\n";
    EXPECT_EQ(GetPrivateProfileIntW(L"MISC", L"OPERATE_TX_INTERVAL_TIME", 0, m_path.c_str()), 250u);
    ASSERT_TRUE(WritePrivateProfileStringW(L"MISC", L"OPERATE_TX_INTERVAL_TIME", L"400", m_path.c_str()));
    EXPECT_EQ(Content(), "[misc]\r\nOperate_Tx_Interval_Time=400\r\nX=1\r\n");
    // A null value deletes the key's line and leaves the section header.
    ASSERT_TRUE(WritePrivateProfileStringW(L"MISC", L"X", nullptr, m_path.c_str()));
    EXPECT_EQ(Content(), "[misc]\r\nOperate_Tx_Interval_Time=400\r\n");
}

TEST_F(ProfileTest, LongValueIsCutToTheBuffer)
{
    WritePrivateProfileStringW(L"S", L"K", L"abcdefgh", m_path.c_str());
    wchar_t buffer[4];
    // Four places hold three characters and the null, so a cut value returns the buffer size less
    // one.
    EXPECT_EQ(GetPrivateProfileStringW(L"S", L"K", L"", buffer, 4, m_path.c_str()), 3u);
    EXPECT_STREQ(buffer, L"abc");
}

TEST(CodePage, ConvertsThroughTheChosenAnsiPage)
{
    const wchar_t text[] = L"\x4E2D";
    char bytes[8] = {};
    SetAnsiCodePage(936);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 1, bytes, sizeof(bytes), nullptr, nullptr), 2);
    EXPECT_EQ(std::string(bytes, 2), "\xD6\xD0");
    SetAnsiCodePage(1252);
    BOOL usedDefault = FALSE;
    // Page 1252 has no such character, so one default character is written and the flag reports
    // it.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 1, bytes, sizeof(bytes), nullptr, &usedDefault), 1);
    EXPECT_EQ(bytes[0], '?');
    EXPECT_TRUE(usedDefault);
    // The chosen page stays in force between calls, so the test must not leave 1252 behind.
    SetAnsiCodePage(CP_UTF8);

    wchar_t wide[8] = {};
    // A length of -1 takes the source up to and including its null: "a", U+00E9 and the null make
    // 3. A target size of 0 only asks for the room needed.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xC3\xA9", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xC3\xA9", -1, wide, 8), 3);
    EXPECT_STREQ(wide, L"a\xE9");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xC3\xA9", -1, wide, 2), 0) << "too small a buffer fails";
}

} // namespace
