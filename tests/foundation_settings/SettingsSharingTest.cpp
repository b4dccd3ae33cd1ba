// Two documents over one file (Tarn's and Vantry's) and the protected passwords.
#include "TestFolder.h"

#include "lumora/foundation/SettingsDocument.h"

#include "tests/platform_support/TraceCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each case seeds Corvane.xml in a private folder, lets one CSettingsDocument load or change it,
// and then looks at the raw bytes or at what another object makes of them. The objects hand state
// to each other through the data folder, where Corvane.key lies beside the settings. The last two
// cases add threads: two writers over one file, then one reader during repeated loads.
const std::string kClearPasswords = R"(<Local><IP>10.0.0.1</IP><Psw>s3cret-word</Psw>
<AdvCfg DevIp="10.0.0.1"><ZoneID>zone7</ZoneID><ZonePwd>zone-pass</ZonePwd><Preset /></AdvCfg></Local>)";

// The mask drops the file type bits, so the result compares directly with 0600. The zeroed struct
// makes a failed stat give 0, which misses that value.
mode_t ModeOf(const std::filesystem::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

class SettingsSharingTest : public ::testing::Test {
protected:
    TestFolder folder;
};

TEST_F(SettingsSharingTest, ClearPasswordsFromBeforeAreReadAndThenStoredProtected)
{
    WriteBytes(folder.SettingsPath(), kClearPasswords);
    CSettingsDocument vantry;
    vantry.Load(folder.DataFolder());
    EXPECT_TRUE(vantry.CheckSettingsPassword(L"s3cret-word"));
    EXPECT_EQ(vantry.GetValues().ZonePwd, L"zone-pass");

    // No setter has run yet, so the protected text read here was written by Load itself.
    const std::string bytes = ReadBytes(folder.SettingsPath());
    EXPECT_EQ(bytes.find("s3cret-word"), std::string::npos);
    EXPECT_EQ(bytes.find("zone-pass"), std::string::npos);
    EXPECT_NE(bytes.find("<ZoneID>zone7</ZoneID>"), std::string::npos);
    EXPECT_EQ(ModeOf(folder.SettingsPath()), 0600u);
    EXPECT_EQ(ModeOf(folder.root / "data" / "Corvane.key"), 0600u);

    CSettingsDocument tarn;
    tarn.Load(folder.DataFolder());
    EXPECT_TRUE(tarn.CheckSettingsPassword(L"s3cret-word"));
    EXPECT_EQ(tarn.GetValues().ZonePwd, L"zone-pass");
    // A load that finds the passwords already protected must leave the file alone, byte for byte.
    EXPECT_EQ(ReadBytes(folder.SettingsPath()), bytes);
}

TEST_F(SettingsSharingTest, APasswordWrittenByOneInstanceReadsBackInTheOther)
{
    WriteBytes(folder.SettingsPath(), "");
    CSettingsDocument vantry;
    CSettingsDocument tarn;
    vantry.Load(folder.DataFolder());
    tarn.Load(folder.DataFolder());

    // The accent, angle brackets, ampersand and quotes would break if the text were stored
    // unescaped or narrowed on the way.
    ASSERT_EQ(vantry.SetSettingsPassword(L"n\u00E9w <pass> & \"more\""), 1);
    EXPECT_EQ(ReadBytes(folder.SettingsPath()).find("pass"), std::string::npos);
    tarn.Load(folder.DataFolder());
    EXPECT_TRUE(tarn.CheckSettingsPassword(L"n\u00E9w <pass> & \"more\""));
}

TEST_F(SettingsSharingTest, ASealedZonePasswordUnderAnotherKeyStaysSealed)
{
    WriteBytes(folder.SettingsPath(), kClearPasswords);
    CSettingsDocument first;
    first.Load(folder.DataFolder());
    // Without this file the ZonePwd sealed by the first load can no longer be opened.
    std::filesystem::remove(folder.root / "data" / "Corvane.key");

    CSettingsDocument second;
    StartTraceCapture();
    second.Load(folder.DataFolder());
    TakeTraces();
    const std::wstring zonePassword = second.GetValues().ZonePwd;
    EXPECT_NE(zonePassword, L"zone-pass");
    EXPECT_FALSE(zonePassword.empty());
    // rfind with position 0 matches only at the start, so this is a prefix test: the caller gets
    // the sealed text, neither an empty string nor the clear password.
    EXPECT_EQ(zonePassword.rfind(L"sbx1:", 0), 0u);
}

TEST_F(SettingsSharingTest, AWriterInOneInstanceKeepsTheOtherInstancesChange)
{
    WriteBytes(folder.SettingsPath(), "");
    CSettingsDocument vantry;
    CSettingsDocument tarn;
    vantry.Load(folder.DataFolder());
    tarn.Load(folder.DataFolder());

    vantry.SetPreset(L"P||g||1", L"from vantry");
    // This object loaded before the preset was set. Saving from its own old copy would drop the
    // preset.
    EXPECT_EQ(tarn.SetValue("Language", "2"), 1);

    CSettingsDocument reader;
    reader.Load(folder.DataFolder());
    EXPECT_EQ(reader.GetPreset(L"P||g||1"), L"from vantry");
    EXPECT_EQ(reader.GetValues().Language, 2);
}

TEST_F(SettingsSharingTest, ConcurrentWritersOfTwoInstancesLoseNothing)
{
    WriteBytes(folder.SettingsPath(), "");
    CSettingsDocument vantry;
    CSettingsDocument tarn;
    vantry.Load(folder.DataFolder());
    tarn.Load(folder.DataFolder());

    constexpr int kWrites = 200;
    // The prefixes keep the keys apart, V0 to V199 and T0 to T199, so one lost write brings the
    // final count below 400.
    auto writeMany = [](CSettingsDocument& document, const std::string& prefix) {
        for (int i = 0; i < kWrites; ++i)
            document.WritePresetItem(prefix + std::to_string(i), "value");
    };
    std::thread first(writeMany, std::ref(vantry), "V");
    std::thread second(writeMany, std::ref(tarn), "T");
    first.join();
    second.join();

    CSettingsDocument reader;
    reader.Load(folder.DataFolder());
    EXPECT_EQ(reader.GetPresets().size(), 2u * kWrites);
}

TEST_F(SettingsSharingTest, ReadersOnOtherThreadsSeeWholeCopiesDuringLoads)
{
    WriteBytes(folder.SettingsPath(), kClearPasswords);
    CSettingsDocument document;
    document.Load(folder.DataFolder());
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            const SettingsValues values = document.GetValues();
            // Every load reads the same file, so any other ZoneID would be a half-filled copy.
            EXPECT_EQ(values.ZoneID, L"zone7");
        }
    });
    for (int i = 0; i < 50; ++i)
        document.Load(folder.DataFolder());
    // Must come before the join, or the reader would loop forever.
    stop = true;
    reader.join();
}

} // namespace
