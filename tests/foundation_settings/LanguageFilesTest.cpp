// The shipped language files: both hold the same keys, every key that the code
// looks up has a text in both, and the texts load through the table.
#include "lumora/foundation/IniFile.h"
#include "lumora/foundation/LanguageTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace {

const std::filesystem::path kLanguageFolder = std::filesystem::path(CORVANE_SOURCE_DIR) / "resources" / "Language";

// EXPECT doesn't stop on a failed load; the caller then gets whatever Parse leaves in the table.
std::map<std::wstring, std::wstring> LoadShipped(const char* name)
{
    CIniFile file;
    EXPECT_EQ(file.Load((kLanguageFolder / name).wstring()), 1);
    std::map<std::wstring, std::wstring> table;
    file.Parse(table);
    return table;
}

// Keys given to Translate as literals anywhere in the console's sources.
std::set<std::wstring> KeysUsedInCode()
{
    // Group 1 is the text between the quotes, and blanks or a line break may stand before the
    // literal. A key passed as a variable isn't found this way.
    const std::regex call(R"re(Translate\(\s*L"([^"]+)")re");
    std::set<std::wstring> keys;
    for (const char* folder : {"lumora", "tarn"}) {
        const auto root = std::filesystem::path(CORVANE_SOURCE_DIR) / folder;
        // An absent folder is skipped, because the directory iterator would throw on it.
        if (!std::filesystem::exists(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h")
                continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                const std::string key = (*it)[1];
                // Widens the key byte by byte, which is right for plain ASCII keys such as
                // UI_BUTTON_OK.
                keys.insert(std::wstring(key.begin(), key.end()));
            }
        }
    }
    return keys;
}

TEST(LanguageFiles, BothFilesHoldTheSameKeysWithTexts)
{
    const auto english = LoadShipped("Language_ENG.ini");
    const auto chinese = LoadShipped("Language_CHS.ini");
    // Two empty tables would compare as equal further down, so an empty English one ends the test
    // here.
    ASSERT_FALSE(english.empty());
    std::set<std::wstring> englishKeys;
    std::set<std::wstring> chineseKeys;
    for (const auto& [key, text] : english) {
        englishKeys.insert(key);
        EXPECT_FALSE(text.empty()) << "English text missing";
    }
    for (const auto& [key, text] : chinese) {
        chineseKeys.insert(key);
        EXPECT_FALSE(text.empty()) << "Chinese text missing";
    }
    // Comparing the sets catches a key missing on either side, not just one missing from the
    // Chinese file.
    EXPECT_EQ(englishKeys, chineseKeys);

    for (const std::wstring& key : KeysUsedInCode()) {
        // A map holds a key at most once, so count gives 1 for present and 0 for missing.
        EXPECT_EQ(english.count(key), 1u) << "no English text for a key used in the code";
        EXPECT_EQ(chinese.count(key), 1u) << "no Chinese text for a key used in the code";
    }
}

TEST(LanguageFiles, FormattedTextsCarryTheSameArguments)
{
    const auto english = LoadShipped("Language_ENG.ini");
    const auto chinese = LoadShipped("Language_CHS.ini");
    // Finds %s and %d; other format forms aren't compared.
    const std::wregex argument(L"%[sd]");
    for (const auto& [key, text] : english) {
        std::wstring englishArguments;
        std::wstring chineseArguments;
        for (std::wsregex_iterator it(text.begin(), text.end(), argument), end; it != end; ++it)
            englishArguments += it->str();
        // at throws for a key that the Chinese file lacks, which fails the test instead of
        // comparing with an empty text.
        const std::wstring& other = chinese.at(key);
        for (std::wsregex_iterator it(other.begin(), other.end(), argument), end; it != end; ++it)
            chineseArguments += it->str();
        // The arguments are joined in order of appearance, so "%s%d" against "%d%s" fails. The
        // order matters because printf-style formatting takes its values by position.
        EXPECT_EQ(englishArguments, chineseArguments);
    }
}

TEST(LanguageFiles, LoadThroughTheTable)
{
    // The folder is handed over with a closing slash.
    const std::wstring folder = kLanguageFolder.wstring() + L"/";
    CLanguageTable* table = CLanguageTable::GetInstance();
    table->Load(folder, 1);
    EXPECT_EQ(table->Translate(L"UI_BUTTON_OK"), L"OK");
    // The second Load goes to the same instance and must replace the English text with the Chinese
    // one.
    table->Load(folder, 2);
    EXPECT_EQ(table->Translate(L"UI_BUTTON_OK"), L"\u786E\u5B9A");
    // Translate returns the pattern with its %d still in place; filling it in is left to the
    // caller.
    EXPECT_NE(table->Translate(L"NOTIFY_MULTI_SCREEN_DEVICE_DISPLAY_MORE").find(L"%d"), std::wstring::npos);
    // The table is one instance for the whole process, so it is released for the next test to
    // start afresh.
    CLanguageTable::ReleaseInstance();
}

} // namespace
