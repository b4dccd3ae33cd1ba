/*
 * Checks the application log end to end: a fixture points the shared log instance at a file in a
 * folder of its own, tests print through that instance, and the file is read back as raw bytes.
 * Reading back splits on CR LF, so each test sees whole records and a missing terminator fails it.
 * Releasing the instance also forgets its path, which keeps one test's log from leaking into the
 * next and lets a test try the log with no path set.
 */
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

class AppLogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes running at the same time out of
        // each other's files.
        m_folder = std::filesystem::temp_directory_path() / ("corvane_log_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_path = m_folder / "20240305140709.log";
        CAppLogFile::GetInstance()->SetPath(Utf8ToWide(m_path.string()));
    }

    void TearDown() override
    {
        // Release comes before the folder goes, so the next test starts from a fresh instance and
        // not from one that still holds this path.
        CAppLogFile::ReleaseInstance();
        std::filesystem::remove_all(m_folder);
    }

    std::vector<std::string> Lines() const
    {
        // Binary mode keeps the CR bytes, which the split below depends on.
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        std::vector<std::string> lines;
        std::string all = content.str();
        size_t start = 0;
        for (size_t at; (at = all.find("\r\n", start)) != std::string::npos; start = at + 2)
            lines.push_back(all.substr(start, at - start));
        // After "a\r\nb\r\n" start is 6, the full size; an unterminated tail would leave it short.
        EXPECT_EQ(start, all.size()) << "every line ends with CR LF";
        return lines;
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_path;
};

const std::regex kPrefix(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:   )");
// 10 for the date, a blank, 8 for the time, a colon and three blanks: 23 bytes.
constexpr size_t kPrefixLength = 23;

TEST_F(AppLogFileTest, LineHasTimePrefixAndCrLf)
{
    CAppLogFile::GetInstance()->Print("Uninit socket %d", 7);
    CAppLogFile::GetInstance()->Print("%s", "");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_search(lines[0], kPrefix));
    EXPECT_EQ(lines[0].substr(kPrefixLength), "Uninit socket 7");
    EXPECT_EQ(lines[1].size(), kPrefixLength);
}

TEST_F(AppLogFileTest, LongTextIsCutTo1023Bytes)
{
    const std::string text(2000, 'x');
    CAppLogFile::GetInstance()->Print("%s", text.c_str());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(kPrefixLength), std::string(1023, 'x'));
}

TEST_F(AppLogFileTest, OutsideTextIsNeverTheFormat)
{
    CAppLogFile::GetInstance()->Print("%s", "reply %s %n %d");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(kPrefixLength), "reply %s %n %d");
}

TEST_F(AppLogFileTest, LinesFromFourThreadsStayWhole)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            // Each thread repeats its own letter, so a line mixed from two threads shows up as a
            // foreign letter.
            const std::string body(300, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i)
                CAppLogFile::GetInstance()->Print("%d:%s", t, body.c_str());
        });
    }
    for (auto& w : writers)
        w.join();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    for (const auto& line : lines) {
        ASSERT_TRUE(std::regex_search(line, kPrefix));
        const std::string text = line.substr(kPrefixLength);
        // Thread 2 writes "2:ccc...", so the digit 2 leads back to 'c'; the body starts after
        // digit and colon.
        const char letter = static_cast<char>('a' + (text[0] - '0'));
        EXPECT_EQ(text.substr(2), std::string(300, letter));
    }
}

TEST_F(AppLogFileTest, EmptyPathDropsLinesAndMakesNoFile)
{
    // Drops the path given in SetUp; the instance made by the next call has none.
    CAppLogFile::ReleaseInstance();
    CAppLogFile::GetInstance()->Print("dropped");
    EXPECT_FALSE(std::filesystem::exists(m_path));
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
}

TEST(AppLogFileInstance, FirstUseFromTwoThreadsMakesOneLog)
{
    CAppLogFile::ReleaseInstance();
    CAppLogFile* seen[2] = {};
    std::thread a([&] { seen[0] = CAppLogFile::GetInstance(); });
    std::thread b([&] { seen[1] = CAppLogFile::GetInstance(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    CAppLogFile::ReleaseInstance();
}

} // namespace
