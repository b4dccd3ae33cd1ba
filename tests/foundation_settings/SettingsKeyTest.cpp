// The key that seals the passwords of the settings file: a damaged, missing or
// unmakeable key never stops the saving of anything else, never lets a password
// reach the file in clear, and never turns into "wrong password".
#include "TestFolder.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/SettingsWriteProblem.h"

#include "tests/platform_support/FullFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <regex>

namespace {

// The same address stands in IP, in DevIp and in the log-in records, because a zone log-in is
// written to the AdvCfg entries of the record's address.
constexpr char kAddress[] = "127.0.0.200";

// ZoneID starts as "Old" and ZonePwd as empty, so a saved zone log-in shows up as a change. The
// password is inserted without escaping and must therefore contain no XML markup characters.
std::string SettingsWithPassword(const std::string& password)
{
    return std::string("<Local><IP>") + kAddress + "</IP><Psw>" + password + "</Psw><AdvCfg DevIp=\"" + kAddress +
           "\"><ZoneID>Old</ZoneID><ZonePwd></ZonePwd></AdvCfg></Local>";
}

ServerLoginRecord ZoneLogin()
{
    ServerLoginRecord record;
    record.IP = kAddress;
    record.ZoneID = "Atrium";
    record.ZonePwd = "atrium-pw";
    return record;
}

// Finds the keys by the start of their file names. A directory listing has no fixed order, so
// callers with more than one result have to sort.
std::vector<std::filesystem::path> SetAsideKeys(const TestFolder& folder)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.root / "data")) {
        if (entry.path().filename().string().rfind("Corvane.key.damaged-", 0) == 0)
            found.push_back(entry.path());
    }
    return found;
}

std::filesystem::path KeyPath(const TestFolder& folder)
{
    return folder.root / "data" / "Corvane.key";
}

// The file holds "right" sealed under a key whose file then holds `keyBytes`.
void SealThenSetKey(const TestFolder& folder, const std::string& keyBytes)
{
    // The password is written in clear, and it is the load below that makes a key and saves the
    // password sealed. The key file is overwritten only after that; in the other order the
    // password would not be sealed under a key that is then lost.
    WriteBytes(folder.SettingsPath(), SettingsWithPassword("right"));
    CSettingsDocument sealer;
    sealer.Load(folder.DataFolder());
    // A failed ASSERT leaves only this helper, so the calling test would go on without the key
    // file having been replaced.
    ASSERT_EQ(ReadBytes(folder.SettingsPath()).find("right"), std::string::npos);
    WriteBytes(KeyPath(folder), keyBytes);
}

class SettingsKeyTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the document goes before the folder that holds
    // its file.
    TestFolder folder;
    CSettingsDocument document;
};

TEST(SettingsKeyTable, ADamagedKeyIsSetAsideWholeAndANewOneSealsTheZoneLogIn)
{
    // A whole key file has 32 bytes, as checked below, so these lengths stand for an empty, a too
    // short and a too long one.
    for (const size_t length : {0u, 16u, 33u}) {
        SCOPED_TRACE(length);
        TestFolder folder;
        std::string damaged(length, '\0');
        for (size_t i = 0; i < length; ++i)
            damaged[i] = static_cast<char>(i * 37 + 11);
        SealThenSetKey(folder, damaged);

        CSettingsDocument document;
        document.Load(folder.DataFolder());
        // The right and a wrong password get the same answer: while the stored text cannot be
        // opened there is nothing to compare with, and the result must not be "wrong password".
        EXPECT_EQ(document.CompareSettingsPassword(L"right"), SettingsPasswordCheck::CannotOpen);
        EXPECT_EQ(document.CompareSettingsPassword(L"wrong"), SettingsPasswordCheck::CannotOpen);

        SettingsWriteProblem problem;
        // Saving succeeds in spite of the damaged key and reports no problem, because a new key is
        // in place by then and seals the zone password.
        EXPECT_EQ(document.SetZoneLogin(ZoneLogin(), &problem), 1);
        EXPECT_EQ(problem.cause, SettingsWriteProblem::Cause::None);
        const std::vector<std::filesystem::path> aside = SetAsideKeys(folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged) << "the damaged key is kept as it was";
        EXPECT_EQ(std::filesystem::file_size(KeyPath(folder)), 32u);
        EXPECT_EQ(ReadBytes(folder.SettingsPath()).find("atrium-pw"), std::string::npos) << "sealed, never clear";

        // A second instance reads everything from disk, which shows that the new key file opens
        // what was sealed with it, and not just that the first instance remembers the password.
        CSettingsDocument console;
        console.Load(folder.DataFolder());
        EXPECT_EQ(console.GetValues().ZoneID, L"Atrium");
        EXPECT_EQ(console.GetValues().ZonePwd, L"atrium-pw");
        EXPECT_EQ(console.CompareSettingsPassword(L"right"), SettingsPasswordCheck::CannotOpen)
            << "sealed under the old key, kept as stored";
    }
}

TEST_F(SettingsKeyTest, ASecondDamagedKeyNeverReplacesTheOneSetAsideBefore)
{
    SealThenSetKey(folder, "first damage");
    document.Load(folder.DataFolder());
    ASSERT_EQ(document.SetZoneLogin(ZoneLogin()), 1);
    CSettingsDocument later;
    // The first save has left a usable new key, and this overwrites it with other damaged content.
    // The two texts differ, so the final comparison would notice if the second key had replaced
    // the first among those set aside.
    WriteBytes(KeyPath(folder), "second damage");
    later.Load(folder.DataFolder());
    ASSERT_EQ(later.SetZoneLogin(ZoneLogin()), 1);

    std::vector<std::string> kept;
    for (const auto& path : SetAsideKeys(folder))
        kept.push_back(ReadBytes(path));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(SettingsKeyTest, AKeyThatCannotBeReadKeepsOnlyThePasswordsFromTheFile)
{
    WriteBytes(folder.SettingsPath(), SettingsWithPassword("right"));
    // A directory at the key's path exists but cannot be read as a file, which gives the EISDIR
    // expected below. Unlike a key of the wrong length, it is neither set aside nor replaced.
    std::filesystem::create_directory(KeyPath(folder));
    document.Load(folder.DataFolder());
    EXPECT_EQ(document.CompareSettingsPassword(L"right"), SettingsPasswordCheck::Matches) << "a clear older file";

    ServerLoginRecord addresses;
    addresses.IP = kAddress;
    addresses.ReserveIP1 = "127.0.0.201";
    // Addresses need no sealing, so they are saved even though no key can be used.
    EXPECT_EQ(document.SetServerAddresses(addresses), 1);
    EXPECT_NE(ReadBytes(folder.SettingsPath()).find("<ReserveIP1>127.0.0.201</ReserveIP1>"), std::string::npos);

    SettingsWriteProblem problem;
    // The result is 0 although part of the record reaches the file: the zone id is written and the
    // password is left out. A 0 here does not mean that the file is unchanged.
    EXPECT_EQ(document.SetZoneLogin(ZoneLogin(), &problem), 0);
    EXPECT_EQ(problem.cause, SettingsWriteProblem::Cause::KeyUnusable);
    EXPECT_EQ(problem.error, EISDIR);
    const std::string saved = ReadBytes(folder.SettingsPath());
    EXPECT_NE(saved.find("<ZoneID>Atrium</ZoneID>"), std::string::npos) << "the zone id is saved";
    EXPECT_EQ(saved.find("atrium-pw"), std::string::npos) << "the zone password never in clear";

    // The problem is cleared first; otherwise the cause left by the zone log-in would satisfy the
    // next check by itself.
    problem = {};
    EXPECT_EQ(document.SetSettingsPassword(L"next", &problem), 0);
    EXPECT_EQ(problem.cause, SettingsWriteProblem::Cause::KeyUnusable);
    EXPECT_EQ(document.CompareSettingsPassword(L"right"), SettingsPasswordCheck::Matches);
    EXPECT_TRUE(std::filesystem::is_directory(KeyPath(folder))) << "what stands at the key's place is left alone";
    EXPECT_TRUE(SetAsideKeys(folder).empty());
}

TEST_F(SettingsKeyTest, AFullFolderAtTheFirstStartNamesTheFileAndSavingResumesWithSpace)
{
    WriteBytes(folder.SettingsPath(), SettingsWithPassword("right"));
    const std::string before = ReadBytes(folder.SettingsPath());
    ServerLoginRecord addresses;
    addresses.IP = kAddress;
    addresses.ReserveIP1 = "127.0.0.201";
    SettingsWriteProblem addressProblem;
    SettingsWriteProblem zoneProblem;
    {
        // The folder counts as full for as long as this object lives. The load runs inside the
        // block too, so neither the key nor the sealed password can be written at the first start,
        // and space returns at the closing brace.
        FullFolder full;
        document.Load(folder.DataFolder());
        EXPECT_EQ(document.SetServerAddresses(addresses, &addressProblem), 0);
        EXPECT_EQ(document.SetZoneLogin(ZoneLogin(), &zoneProblem), 0);
    }
    EXPECT_EQ(addressProblem.cause, SettingsWriteProblem::Cause::FileNotWritten);
    EXPECT_EQ(addressProblem.error, EFBIG);
    // The zone log-in needs a key, yet the cause is the file that could not be written and not an
    // unusable key, so the two situations stay apart for the caller.
    EXPECT_EQ(zoneProblem.cause, SettingsWriteProblem::Cause::FileNotWritten);
    EXPECT_EQ(ReadBytes(folder.SettingsPath()), before);
    EXPECT_FALSE(std::filesystem::exists(KeyPath(folder)));
    EXPECT_EQ(document.CompareSettingsPassword(L"right"), SettingsPasswordCheck::Matches);

    // The same document saves again without a new load. This save also seals the older password
    // that the full folder had left in clear.
    EXPECT_EQ(document.SetZoneLogin(ZoneLogin()), 1);
    const std::string saved = ReadBytes(folder.SettingsPath());
    EXPECT_NE(saved.find("<ZoneID>Atrium</ZoneID>"), std::string::npos);
    EXPECT_EQ(saved.find("right"), std::string::npos) << "the stored password is sealed now";
    EXPECT_EQ(saved.find("atrium-pw"), std::string::npos);
}

// The README's way back: without the key the password stays sealed; deleting its
// line from the file brings the installation's default back.
TEST_F(SettingsKeyTest, ALostKeyIsToldApartFromAWrongPasswordAndTheReadmesWayBackWorks)
{
    // Only the sealing matters here: the key content passed in is removed with the file on the
    // next line.
    SealThenSetKey(folder, "");
    std::filesystem::remove(KeyPath(folder));
    document.Load(folder.DataFolder());
    EXPECT_EQ(document.CompareSettingsPassword(L"right"), SettingsPasswordCheck::CannotOpen);
    EXPECT_EQ(document.CompareSettingsPassword(L"pelto"), SettingsPasswordCheck::CannotOpen)
        << "the installation's default is no way in";
    // CheckSettingsPassword answers only yes or no, so a password that cannot be opened comes out
    // as false, just like a wrong one.
    EXPECT_FALSE(document.CheckSettingsPassword(L"right"));

    // The whole element is taken out, not just its text. An empty Psw would stand for an empty
    // password, whereas a missing one is filled with the default by the next load.
    const std::string withoutPsw = std::regex_replace(ReadBytes(folder.SettingsPath()), std::regex("<Psw>[^<]*</Psw>"), "");
    WriteBytes(folder.SettingsPath(), withoutPsw);
    CSettingsDocument restarted;
    restarted.Load(folder.DataFolder());
    EXPECT_EQ(restarted.CompareSettingsPassword(L"pelto"), SettingsPasswordCheck::Matches);
    EXPECT_EQ(restarted.CompareSettingsPassword(L"right"), SettingsPasswordCheck::Differs);
    // The load has written the default password back into the file, and it has to be sealed there
    // as well.
    EXPECT_EQ(ReadBytes(folder.SettingsPath()).find("pelto"), std::string::npos);
}

} // namespace
