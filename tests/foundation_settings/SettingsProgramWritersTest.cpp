// The main program's writers of the settings file.
#include "TestFolder.h"

#include "lumora/foundation/SettingsDocument.h"

#include <gtest/gtest.h>

namespace {

class SettingsProgramWritersTest : public ::testing::Test {
protected:
    void Load(const std::string& bytes)
    {
        WriteBytes(folder.SettingsPath(), bytes);
        tarn.Load(folder.DataFolder());
    }

    // Reads the values through a second instance, so they show what is in the file and not what
    // tarn holds in memory. Its load can add missing elements to the file, so take the bytes first
    // when they matter.
    SettingsValues Reread()
    {
        CSettingsDocument vantry;
        vantry.Load(folder.DataFolder());
        return vantry.GetValues();
    }

    TestFolder folder;
    CSettingsDocument tarn;
};

TEST_F(SettingsProgramWritersTest, AddressesAndLanguage)
{
    Load("<Local><IP>10.0.0.1</IP><ReserveIP1>10.0.0.2</ReserveIP1><Language>1</Language></Local>");
    ServerLoginRecord record;
    record.IP = "10.0.0.9";
    EXPECT_EQ(tarn.SetServerAddresses(record), 1);
    EXPECT_EQ(tarn.SetLanguage("2"), 1);
    const std::string bytes = ReadBytes(folder.SettingsPath());
    for (const char* empty : {"<ReserveIP1 />", "<ReserveIP2 />", "<ReserveIP3 />"})
        EXPECT_NE(bytes.find(empty), std::string::npos) << empty;
    const SettingsValues values = Reread();
    EXPECT_EQ(values.IP, L"10.0.0.9");
    EXPECT_EQ(values.ReserveIP1, L"");
    EXPECT_EQ(values.Language, 2);
}

TEST_F(SettingsProgramWritersTest, ZoneLoginWritesEveryAdvCfgOfTheAddressSealed)
{
    // Two of the three entries carry the address and the one between them has no DevIp. The count
    // of 2 below shows that the writer goes on past the first match and leaves the entry without
    // an address alone.
    Load("<Local><IP>10.0.0.1</IP><AdvCfg DevIp=\"10.0.0.1\"><ZoneID>old</ZoneID></AdvCfg><AdvCfg /><AdvCfg "
         "DevIp=\"10.0.0.1\" /></Local>");
    ServerLoginRecord record;
    record.IP = "10.0.0.1";
    record.ZoneID = "zone3";
    record.ZonePwd = "zone-secret";
    EXPECT_EQ(tarn.SetZoneLogin(record), 1);

    TiXmlDocument xml;
    ASSERT_TRUE(xml.LoadFile(folder.SettingsPath().string()));
    int written = 0;
    for (TiXmlElement* config = xml.RootElement()->FirstChildElement("AdvCfg"); config != nullptr;
         config = config->NextSiblingElement("AdvCfg")) {
        const TiXmlElement* zone = config->FirstChildElement("ZoneID");
        // GetText returns null for an element without text, and a std::string must not be built
        // from null, so both pointers are tested first.
        if (zone != nullptr && zone->GetText() != nullptr && std::string(zone->GetText()) == "zone3")
            ++written;
    }
    EXPECT_EQ(written, 2);
    EXPECT_EQ(ReadBytes(folder.SettingsPath()).find("zone-secret"), std::string::npos);
    EXPECT_EQ(Reread().ZonePwd, L"zone-secret");
}

TEST_F(SettingsProgramWritersTest, AdminPasswordIsAppendedWhenMissingAndStoredSealed)
{
    Load("<Local><IP>10.0.0.1</IP></Local>");
    ASSERT_EQ(tarn.SetValue("Psw", ""), 1);
    EXPECT_EQ(tarn.SetAdminPassword("new-admin"), 1);
    EXPECT_TRUE(tarn.CheckSettingsPassword(L"new-admin"));
    CSettingsDocument vantry;
    vantry.Load(folder.DataFolder());
    EXPECT_TRUE(vantry.CheckSettingsPassword(L"new-admin"));
    EXPECT_EQ(ReadBytes(folder.SettingsPath()).find("new-admin"), std::string::npos);

    TiXmlElement local("Local");
    // LinkEndChild takes ownership of the new element, so it is freed together with local.
    local.LinkEndChild(new TiXmlElement("IP"));
    // A child that does not exist yet is created behind the others, so Psw comes after IP. An
    // empty name or a null parent is refused with 0.
    EXPECT_EQ(CSettingsDocument::SetChildText(&local, "Psw", "x"), 1);
    EXPECT_EQ(local.LastChild()->ValueStr(), "Psw");
    EXPECT_EQ(CSettingsDocument::SetChildText(&local, "", "x"), 0);
    EXPECT_EQ(CSettingsDocument::SetChildText(nullptr, "Psw", "x"), 0);
}

TEST_F(SettingsProgramWritersTest, AnUnreadableFileRefusesEveryWriter)
{
    Load("<Local><IP>");
    // An empty record is enough, because after the failed load each writer has to refuse whatever
    // it is given.
    ServerLoginRecord record;
    EXPECT_EQ(tarn.SetLanguage("2"), 0);
    EXPECT_EQ(tarn.SetServerAddresses(record), 0);
    EXPECT_EQ(tarn.SetZoneLogin(record), 0);
    EXPECT_EQ(tarn.SetAdminPassword("x"), 0);
    EXPECT_EQ(ReadBytes(folder.SettingsPath()), "<Local><IP>");
}

} // namespace
