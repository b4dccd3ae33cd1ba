// The writers and lookups of values, presets, groups and custom layouts.
#include "TestFolder.h"

#include "lumora/foundation/SettingsDocument.h"

#include <gtest/gtest.h>

namespace {

const std::string kFile = R"(<?xml version="1.0" encoding="UTF-8" ?>
<Local>
    <IP>10.0.0.1</IP>
    <Language>1</Language>
    <AdvCfg DevIp="10.0.0.2">
        <Preset>
            <Item PresetName="other" Value="x" />
        </Preset>
    </AdvCfg>
    <AdvCfg DevIp="10.0.0.1">
        <TX>Enable ALL</TX>
        <Preset>
            <Item PresetName="Alpha||g||1" Value="a" />
            <Item PresetName="Beta||g||2" Value="b" />
        </Preset>
        <EnviroSet />
        <TXSet />
        <TXGroup />
        <CustomizeLayout>
            <Item LayoutName="g||dev||L1" Value="v1" Lock="0" />
        </CustomizeLayout>
    </AdvCfg>
</Local>
)";

class SettingsValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(folder.SettingsPath(), Crlf(kFile));
        document.Load(folder.DataFolder());
    }

    TiXmlElement* CurrentList(TiXmlDocument& xml, const char* list)
    {
        EXPECT_TRUE(xml.LoadFile(folder.SettingsPath().string()));
        for (TiXmlElement* config = xml.RootElement()->FirstChildElement("AdvCfg"); config != nullptr;
             config = config->NextSiblingElement("AdvCfg")) {
            if (std::string(config->Attribute("DevIp")) == "10.0.0.1")
                return config->FirstChildElement(list);
        }
        return nullptr;
    }

    // Returns the values in file order, which lets the tests check position as well as content. An
    // Item lacking the attribute shows up as "(none)", distinct from an empty value, while a
    // missing list looks the same as an empty one.
    std::vector<std::string> ItemAttribute(const char* list, const char* attribute)
    {
        TiXmlDocument xml;
        std::vector<std::string> values;
        TiXmlElement* element = CurrentList(xml, list);
        for (TiXmlElement* item = element ? element->FirstChildElement("Item") : nullptr; item != nullptr;
             item = item->NextSiblingElement("Item"))
            values.push_back(item->Attribute(attribute) ? item->Attribute(attribute) : "(none)");
        return values;
    }

    // Declared before document, so the folder exists first and is removed only after the document
    // is gone.
    TestFolder folder;
    CSettingsDocument document;
};

TEST_F(SettingsValuesTest, SetValueChangesOnlyExistingTopLevelElements)
{
    EXPECT_EQ(document.SetValue("Language", "2"), 1);
    EXPECT_NE(ReadBytes(folder.SettingsPath()).find("<Language>2</Language>"), std::string::npos);

    const ino_t before = InodeOf(folder.SettingsPath());
    const std::string bytes = ReadBytes(folder.SettingsPath());
    EXPECT_EQ(document.SetValue("NoSuchKey", "x"), 0);
    // An unknown top-level key returns 0 and skips the save altogether, unlike SetDeviceValue
    // below.
    EXPECT_EQ(InodeOf(folder.SettingsPath()), before);
    EXPECT_EQ(ReadBytes(folder.SettingsPath()), bytes);
}

TEST_F(SettingsValuesTest, SetDeviceValueWritesTheCurrentAdvCfgOrSavesUnchanged)
{
    EXPECT_EQ(document.SetTX(L"enc1,enc2,"), 1);
    EXPECT_EQ(document.GetValues().TX, L"enc1,enc2,");
    EXPECT_NE(ReadBytes(folder.SettingsPath()).find("<TX>enc1,enc2,</TX>"), std::string::npos);
    // The result is 1 although nothing was added: it does not tell whether the child was found.
    EXPECT_EQ(document.SetDeviceValue("NoSuchChild", "0"), 1);
    EXPECT_EQ(ReadBytes(folder.SettingsPath()).find("NoSuchChild"), std::string::npos);

    // No AdvCfg carries this address, so the next device write has no block to go to.
    document.UpdateValues([](SettingsValues& values) { values.IP = L"10.9.9.9"; });
    const std::string bytes = ReadBytes(folder.SettingsPath());
    const ino_t before = InodeOf(folder.SettingsPath());
    EXPECT_EQ(document.SetDeviceValue("TX", "changed"), 1);
    // The new inode with equal bytes shows that the file was saved again without a change.
    EXPECT_NE(InodeOf(folder.SettingsPath()), before);
    EXPECT_EQ(ReadBytes(folder.SettingsPath()), bytes);
}

TEST_F(SettingsValuesTest, SetPresetAppendsNewKeysAndUpdatesExistingOnesInPlace)
{
    document.SetPreset(L"Gamma||g||3", L"c");
    document.SetPreset(L"Alpha||g||1", L"a2");
    // Alpha keeps its first place and only its value changes; Gamma, being new, goes to the end.
    EXPECT_EQ(ItemAttribute("Preset", "PresetName"),
              (std::vector<std::string>{"Alpha||g||1", "Beta||g||2", "Gamma||g||3"}));
    EXPECT_EQ(ItemAttribute("Preset", "Value"), (std::vector<std::string>{"a2", "b", "c"}));
    EXPECT_EQ(document.GetPreset(L"Gamma||g||3"), L"c");
    EXPECT_EQ(document.GetPreset(L"Alpha||g||1"), L"a2");
    EXPECT_EQ(document.GetPreset(L"missing"), L"");
}

TEST_F(SettingsValuesTest, PresetKeysOfThreeParts)
{
    document.SetPreset(L"Zed||grp||5", L"z");
    // The index is compared as a number: "05" is found when 5 is asked for.
    document.SetPreset(L"Abc||grp||05", L"a");
    // This key splits into four parts, so no title, group and index match it, not even the title
    // "Two||Parts" with index 7.
    document.SetPreset(L"Two||Parts||grp||7", L"t");
    struct Case {
        const wchar_t* title;
        int index;
        int expected;
    };
    for (const Case& c : {Case{L"Zed", 5, 1}, Case{L"Abc", 5, 1}, Case{L"Abc", 6, 0}, Case{L"Two||Parts", 7, 0},
                          Case{L"zed", 5, 0}})
        EXPECT_EQ(document.HasPreset(c.title, L"grp", c.index), c.expected) << c.title << " " << c.index;

    // Zed and Abc both have index 5 in grp. Abc wins although Zed was set first, so insertion
    // order does not decide.
    EXPECT_EQ(document.GetPresetTitle(L"grp", 5), L"Abc");
    EXPECT_EQ(document.GetPresetTitle(L"grp", 7), L"");

    const std::string bytes = ReadBytes(folder.SettingsPath());
    // Renames in memory only: Beta||g||2 becomes New||g||2 with its value "b", the file's bytes
    // stay the same, and the next Load brings Beta back.
    EXPECT_EQ(document.SetPresetTitle(L"New", L"g", 2), 1);
    EXPECT_EQ(document.GetPreset(L"New||g||2"), L"b");
    EXPECT_EQ(document.GetPreset(L"Beta||g||2"), L"");
    EXPECT_EQ(document.SetPresetTitle(L"New", L"g", 9), 0);
    EXPECT_EQ(ReadBytes(folder.SettingsPath()), bytes);
    document.Load(folder.DataFolder());
    EXPECT_EQ(document.GetPreset(L"Beta||g||2"), L"b");
    EXPECT_EQ(document.GetPreset(L"New||g||2"), L"");
}

TEST_F(SettingsValuesTest, RenameDeleteAndSwapOfPresets)
{
    // The target key exists already. In memory Alpha's value "a" replaces Beta's "b" under the one
    // key, but the file now has two Items named Beta||g||2.
    EXPECT_EQ(document.RenamePresetKey("Alpha||g||1", "Beta||g||2"), 1);
    EXPECT_EQ(document.GetPreset(L"Beta||g||2"), L"a");
    EXPECT_EQ(document.GetPreset(L"Alpha||g||1"), L"");
    EXPECT_EQ(document.RenamePresetKey("Beta||g||2", "Beta||g||2"), 1);
    EXPECT_EQ(document.GetPreset(L"Beta||g||2"), L"a");
    EXPECT_EQ(document.RenamePresetKey("other", "renamed"), 0);

    EXPECT_EQ(document.DeletePreset("Beta||g||2"), 1);
    // The delete took one of the two equal Items out of the file, while memory lost the key
    // entirely.
    EXPECT_EQ(ItemAttribute("Preset", "PresetName"), (std::vector<std::string>{"Beta||g||2"}));
    EXPECT_EQ(document.GetPreset(L"Beta||g||2"), L"");
    EXPECT_EQ(document.DeletePreset("absent"), 0);
}

TEST_F(SettingsValuesTest, SwapPresetsExchangesKeysForDifferentAndEqualTitles)
{
    // Only the indexes trade places: Alpha goes from 1 to 2 and Beta from 2 to 1, each Item
    // keeping its position and value.
    EXPECT_EQ(document.SwapPresets(L"Alpha", 1, L"Beta", 2, L"g"), 1);
    EXPECT_EQ(ItemAttribute("Preset", "PresetName"), (std::vector<std::string>{"Alpha||g||2", "Beta||g||1"}));
    EXPECT_EQ(document.GetPreset(L"Alpha||g||2"), L"a");
    EXPECT_EQ(document.GetPreset(L"Beta||g||1"), L"b");

    document.SetPreset(L"Same||g||1", L"one");
    document.SetPreset(L"Same||g||2", L"two");
    // With equal titles each new key is the other Item's old key, so renaming one after the other
    // by lookup could hit the same Item twice. The expected lists show the keys crossed and the
    // values "one" and "two" still in place.
    EXPECT_EQ(document.SwapPresets(L"Same", 1, L"Same", 2, L"g"), 1);
    EXPECT_EQ(ItemAttribute("Preset", "PresetName"),
              (std::vector<std::string>{"Alpha||g||2", "Beta||g||1", "Same||g||2", "Same||g||1"}));
    EXPECT_EQ(ItemAttribute("Preset", "Value"), (std::vector<std::string>{"a", "b", "one", "two"}));
    EXPECT_EQ(document.GetPreset(L"Same||g||2"), L"one");
    EXPECT_EQ(document.GetPreset(L"Same||g||1"), L"two");
}

TEST_F(SettingsValuesTest, EnvironmentPagesAndEncoderAssignments)
{
    document.SetEnviroItem(L"hall", L"http://a", L"logo.png");
    document.SetEnviroItem(L"hall", L"http://b", L"logo2.png");
    document.SetTXItem(L"enc1", L"rtsp://e", L"cams");
    // The second call for "hall" replaced the first, so a single Item remains.
    EXPECT_EQ(ItemAttribute("EnviroSet", "Url"), (std::vector<std::string>{"http://b"}));
    EXPECT_EQ(ItemAttribute("TXSet", "TXGroup"), (std::vector<std::string>{"cams"}));
    EXPECT_EQ(document.GetEnviroUrl(L"hall"), L"http://b");
    EXPECT_EQ(document.GetEnviroLogoPath(L"hall"), L"logo2.png");
    EXPECT_EQ(document.GetTXUrl(L"enc1"), L"rtsp://e");
    EXPECT_EQ(document.GetTXGroup(L"enc1"), L"cams");
    // Names are matched with case.
    EXPECT_EQ(document.GetTXUrl(L"Enc1"), L"");
}

TEST_F(SettingsValuesTest, RemovingAndAddingAGroupAgainKeepsItOnce)
{
    document.AddTXGroup(L"G1");
    document.RemoveTXGroup(L"G1");
    document.RemoveTXGroup(L"never-added");
    document.AddTXGroup(L"G1");
    // Removing blanks the name and keeps the Item: add gives "G1", remove gives "", the unknown
    // name changes nothing, and the second add appends, leaving "" and "G1". The load below skips
    // the blank one.
    EXPECT_EQ(ItemAttribute("TXGroup", "TXGroupList"), (std::vector<std::string>{"", "G1"}));
    document.Load(folder.DataFolder());
    EXPECT_EQ(document.GetTXGroupList(), (std::vector<std::wstring>{L"G1"}));
}

TEST_F(SettingsValuesTest, CustomLayouts)
{
    EXPECT_EQ(document.SaveCustomLayout("g||dev||L2", "w:e:0_0_1_1:fit", true), 1);
    EXPECT_EQ(document.SaveCustomLayout("g||dev||L1", "changed", true), 1);
    EXPECT_EQ(ItemAttribute("CustomizeLayout", "Lock"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(document.GetCustomLayouts(), (std::vector<CustomLayoutItem>{{"g||dev||L1", "changed", true},
                                                                          {"g||dev||L2", "w:e:0_0_1_1:fit", true}}));

    EXPECT_EQ(document.SetCustomLayoutLock("g||dev||L1", false), 1);
    // The lock change reaches the file and GetCustomLayout, but the list returned by
    // GetCustomLayouts still holds the old lock.
    EXPECT_TRUE(document.GetCustomLayouts()[0].Lock);
    CustomLayoutItem item;
    EXPECT_EQ(document.GetCustomLayout("g||dev||L1", item), 1);
    EXPECT_EQ(item, (CustomLayoutItem{"g||dev||L1", "changed", false}));

    const ino_t before = InodeOf(folder.SettingsPath());
    EXPECT_EQ(document.SetCustomLayoutLock("unknown", true), 0);
    // An unknown name gives 0, yet the file is saved anyway.
    EXPECT_NE(InodeOf(folder.SettingsPath()), before);
    CustomLayoutItem untouched{"keep", "me", true};
    EXPECT_EQ(document.GetCustomLayout("unknown", untouched), 0);
    // A failed lookup must leave the caller's item as it was.
    EXPECT_EQ(untouched, (CustomLayoutItem{"keep", "me", true}));

    // Deleting an unknown layout still counts as success, and both entries stay.
    EXPECT_EQ(document.DeleteCustomLayout("unknown"), 1);
    EXPECT_EQ(document.GetCustomLayouts().size(), 2u);
    EXPECT_EQ(document.DeleteCustomLayout("g||dev||L1"), 1);
    EXPECT_EQ(document.GetCustomLayouts(), (std::vector<CustomLayoutItem>{{"g||dev||L2", "w:e:0_0_1_1:fit", true}}));
    EXPECT_EQ(ItemAttribute("CustomizeLayout", "LayoutName"), (std::vector<std::string>{"g||dev||L2"}));
}

TEST_F(SettingsValuesTest, AListElementMissingFromTheCurrentAdvCfgIsCreated)
{
    document.UpdateValues([](SettingsValues& values) { values.IP = L"10.0.0.2"; });
    EXPECT_EQ(document.SaveCustomLayout("n", "v", false), 1);
    TiXmlDocument xml;
    ASSERT_TRUE(xml.LoadFile(folder.SettingsPath().string()));
    const TiXmlElement* other = xml.RootElement()->FirstChildElement("AdvCfg");
    ASSERT_EQ(std::string(other->Attribute("DevIp")), "10.0.0.2");
    const TiXmlElement* item = other->FirstChildElement("CustomizeLayout")->FirstChildElement("Item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(item->Attribute("LayoutName")), "n");
}

TEST(SettingsValuesShortcuts, WorkOnTheProcessWideDocument)
{
    TestFolder folder;
    WriteBytes(folder.SettingsPath(), "");
    // The shortcuts take no document, so the shared instance must be loaded from this test's
    // folder before they are used.
    CSettingsDocument::GetInstance()->Load(folder.DataFolder());
    CfgSetEnviroItem(L"hall", L"http://a", L"logo.png");
    CfgSetTXItem(L"enc", L"rtsp://e", L"cams");
    CfgAddTXGroup(L"cams");
    EXPECT_EQ(CfgGetEnviroUrl(L"hall"), L"http://a");
    EXPECT_EQ(CfgGetEnviroLogoPath(L"hall"), L"logo.png");
    EXPECT_EQ(CfgGetTXUrl(L"enc"), L"rtsp://e");
    EXPECT_EQ(CfgGetTXGroup(L"enc"), L"cams");
    CfgRemoveTXGroup(L"cams");
    EXPECT_TRUE(CSettingsDocument::GetInstance()->GetTXGroupList().empty());
    // Drops the shared instance, so that later tests do not inherit values from a folder that is
    // about to be deleted.
    CSettingsDocument::ReleaseInstance();
}

} // namespace
