// Loading the settings file, the default document and the reading of the copies.
#include "TestFolder.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"

#include "tests/platform_support/TraceCapture.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

namespace {

// The default document as a load of an empty file leaves it; the settings
// password is sealed, so its text is compared separately.
const std::string kDefaultDocument = R"(<?xml version="1.0" encoding="UTF-8" ?>
<Local>
    <IP>169.254.1.1</IP>
    <ReserveIP1 />
    <ReserveIP2 />
    <ReserveIP3 />
    <EnvIP>169.254.1.2</EnvIP>
    <Language>1</Language>
    <Psw>*</Psw>
    <TimeOut>3000</TimeOut>
    <Log>0</Log>
    <AdvCfg DevIp="169.254.1.1">
        <AutoSwitch>0</AutoSwitch>
        <Enviro>1</Enviro>
        <preset>1</preset>
        <screenall>1</screenall>
        <switchall>1</switchall>
        <sync>1</sync>
        <TX />
        <Group />
        <TXUNGroup />
        <Preset />
        <EnviroSet />
        <TXSet />
        <TXGroup />
        <CustomizeLayout />
)";
// A load adds these two elements to the document, while a reset does not write them. A comparison
// after a load therefore joins kDefaultDocument, this part and kDocumentEnd, and a comparison
// after a reset leaves this part out.
const std::string kReadAddsZone = R"(        <ZoneID />
        <ZonePwd />
)";
const std::string kDocumentEnd = R"(    </AdvCfg>
</Local>
)";

// Replaces the text of every Psw element by "*" and returns the texts found.
std::vector<std::string> MaskPasswords(std::string& bytes)
{
    std::vector<std::string> found;
    // The group takes any text without "<", so <Psw></Psw> counts as a find with an empty text.
    // The collapsed form <Psw /> does not match and gives no entry.
    const std::regex psw("<Psw>([^<]*)</Psw>");
    // The texts are collected before bytes is assigned again below, because the iterator and its
    // matches point into bytes and would dangle afterwards.
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), psw), end; it != end; ++it)
        found.push_back((*it)[1]);
    bytes = std::regex_replace(bytes, psw, "<Psw>*</Psw>");
    return found;
}

// Checks the copies held in memory, not the file. The password goes through CheckSettingsPassword
// because its stored text is sealed and cannot be compared with a literal. The checks are EXPECTs,
// so a wrong value is reported and the calling test goes on.
void ExpectDefaultValues(CSettingsDocument& document)
{
    EXPECT_TRUE(document.CheckSettingsPassword(L"pelto"));
    const SettingsValues values = document.GetValues();
    EXPECT_EQ(values.IP, L"169.254.1.1");
    EXPECT_EQ(values.EnvIP, L"169.254.1.2");
    EXPECT_EQ(values.Language, 1);
    EXPECT_EQ(values.TimeOut, 3000);
    EXPECT_EQ(values.Log, 0);
    EXPECT_EQ(values.AutoSwitch, 0);
    for (const int flag : {values.Enviro, values.preset, values.screenall, values.switchall, values.sync})
        EXPECT_EQ(flag, 1);
    EXPECT_TRUE(values.ZoneID.empty());
    EXPECT_TRUE(values.ZonePwd.empty());
}

class SettingsDocumentTest : public ::testing::Test {
protected:
    // The framework builds a new fixture object for each test, so a settings file written by one
    // test is not handed on to the next through this member.
    TestFolder folder;
};

TEST_F(SettingsDocumentTest, EmptyFileBecomesTheDefaultDocumentWithCrLfAndNoByteOrderMark)
{
    // A file with zero bytes is not the same as no file: this one is filled with the defaults by
    // the load, while a missing file with nothing to copy stays missing.
    WriteBytes(folder.SettingsPath(), "");
    CSettingsDocument document;
    document.Load(folder.DataFolder());

    std::string bytes = ReadBytes(folder.SettingsPath());
    // The sealed text has to be masked before the comparison, as it cannot be written down as a
    // fixed expected value.
    const std::vector<std::string> passwords = MaskPasswords(bytes);
    // Whole equality covers more than the content: a byte-order mark in front, a bare LF or an
    // extra blank line would each make it fail.
    EXPECT_EQ(bytes, Crlf(kDefaultDocument + kReadAddsZone + kDocumentEnd));
    // ASSERT stops the test here if there is no Psw element, so that passwords[0] is not read from
    // an empty vector.
    ASSERT_EQ(passwords.size(), 1u);
    EXPECT_EQ(passwords[0].find("pelto"), std::string::npos);
    EXPECT_FALSE(passwords[0].empty());
    ExpectDefaultValues(document);
}

TEST_F(SettingsDocumentTest, FirstRunCopiesTheShippedFileBesideTheProgram)
{
    std::filesystem::copy_file(std::filesystem::path(CORVANE_SOURCE_DIR) / "resources" / "Corvane.xml",
                               folder.root / "module" / "Corvane.xml");
    CSettingsDocument document;
    // The data folder is one level below the usual one and is not created by this test, so the
    // load has to make the folder as well as copy the file from the module folder.
    document.Load(folder.DataFolder() + L"nested/");

    EXPECT_TRUE(std::filesystem::exists(folder.root / "data" / "nested" / "Corvane.xml"));
    ExpectDefaultValues(document);
}

TEST_F(SettingsDocumentTest, NoFileAndNothingToCopyCreatesNothingUntilAReset)
{
    CSettingsDocument document;
    StartTraceCapture();
    document.Load(folder.DataFolder());
    EXPECT_EQ(TakeTraces(), "open file failed. \n");
    EXPECT_FALSE(std::filesystem::exists(folder.SettingsPath()));
    // SetValue returns 0 when nothing was saved. Without a loaded document it must neither report
    // success nor bring a file into being.
    EXPECT_EQ(document.SetValue("IP", "10.0.0.1"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.SettingsPath()));

    // A reset needs no loaded file: it writes the default document by itself, without the two zone
    // elements that a load adds. From then on there is a document to write to, so the SetValue
    // that returned 0 above returns 1 below.
    document.ResetToDefaults();
    std::string bytes = ReadBytes(folder.SettingsPath());
    MaskPasswords(bytes);
    EXPECT_EQ(bytes, Crlf(kDefaultDocument + kDocumentEnd));
    EXPECT_EQ(document.SetValue("IP", "10.0.0.1"), 1);
}

TEST_F(SettingsDocumentTest, MissingTimeOutKeepsTheCopyAndMissingLanguageReadsZero)
{
    WriteBytes(folder.SettingsPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Local>\r\n"
                                      "<IP>169.254.1.1</IP>\r\n</Local>\r\n");
    CSettingsDocument document;
    // The copy is set before anything is loaded, to a value other than the default 3000. Finding
    // 1234 after the load, in the copy and in the file, shows that the missing element was filled
    // from the copy.
    document.UpdateValues([](SettingsValues& values) { values.TimeOut = 1234; });
    document.Load(folder.DataFolder());

    EXPECT_EQ(document.GetValues().TimeOut, 1234);
    // Language has no such fallback to the copy or to the default 1. Its element is created empty,
    // and an empty text reads as 0.
    EXPECT_EQ(document.GetValues().Language, 0);
    const std::string bytes = ReadBytes(folder.SettingsPath());
    EXPECT_NE(bytes.find("<TimeOut>1234</TimeOut>"), std::string::npos);
    EXPECT_NE(bytes.find("<Language />"), std::string::npos);
}

TEST_F(SettingsDocumentTest, ANewAddressGetsItsOwnAdvCfgAndItsCopiesComeFromIt)
{
    // The old address gets values that differ from the defaults, such as AutoSwitch 1 instead of 0
    // and Enviro 0 instead of 1. If one of them were carried over to the new address, the checks
    // below would see it.
    WriteBytes(folder.SettingsPath(), R"(<Local><IP>169.254.1.1</IP>
<AdvCfg DevIp="169.254.1.1"><ZoneID>zone-a</ZoneID><AutoSwitch>1</AutoSwitch><Enviro>0</Enviro>
<TX>enc1,</TX><Preset><Item PresetName="P||g||1" Value="v" /></Preset><TXGroup><Item TXGroupList="G1" /></TXGroup>
</AdvCfg></Local>)");
    CSettingsDocument document;
    document.Load(folder.DataFolder());
    // These two ASSERTs make sure that the copies were really filled from the old entry. Otherwise
    // the empty values expected later would prove nothing.
    ASSERT_EQ(document.GetValues().ZoneID, L"zone-a");
    ASSERT_EQ(document.GetPresets().size(), 1u);

    ASSERT_EQ(document.SetValue("IP", "10.1.2.3"), 1);
    document.UpdateValues([](SettingsValues& values) { values.IP = L"10.1.2.3"; });
    document.ReadAll();

    const SettingsValues values = document.GetValues();
    EXPECT_EQ(values.ZoneID, L"");
    EXPECT_EQ(values.AutoSwitch, 0);
    EXPECT_EQ(values.Enviro, 1);
    EXPECT_EQ(values.TX, L"");
    EXPECT_TRUE(document.GetPresets().empty());
    EXPECT_TRUE(document.GetTXGroupList().empty());

    // The saved file is parsed separately from the document under test. The entry of the old
    // address must still be there, with the new one behind it, so going back to the old address
    // would find its values.
    TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(folder.SettingsPath().string()));
    std::vector<std::string> addresses;
    for (TiXmlElement* config = saved.RootElement()->FirstChildElement("AdvCfg"); config != nullptr;
         config = config->NextSiblingElement("AdvCfg"))
        addresses.push_back(config->Attribute("DevIp"));
    EXPECT_EQ(addresses, (std::vector<std::string>{"169.254.1.1", "10.1.2.3"}));
}

TEST_F(SettingsDocumentTest, ListsAreReadWithTheirDuplicateRules)
{
    WriteBytes(folder.SettingsPath(), R"(<Local><IP>1.2.3.4</IP>
<AdvCfg DevIp="1.2.3.4"><ZoneID>first</ZoneID>
<Preset><Item PresetName="k" Value="first" /><Item PresetName="k" Value="second" /><Item Value="nameless" /></Preset>
<EnviroSet><Item GroupName="g" Url="u1" logopath="l1" /><Item GroupName="g" Url="u2" logopath="l2" /></EnviroSet>
<TXSet><Item TXName="e" TXUrl="t1" /></TXSet>
<TXGroup><Item TXGroupList="A" /><Item TXGroupList="" /><Item /><Item TXGroupList="A" /></TXGroup>
<CustomizeLayout><Item LayoutName="g||dev||one" Value="w:e:0_0_1_1:fit" Lock="1" /><Item LayoutName="two" /></CustomizeLayout>
</AdvCfg>
<AdvCfg DevIp="1.2.3.4"><ZoneID>second</ZoneID></AdvCfg></Local>)");
    CSettingsDocument document;
    document.Load(folder.DataFolder());

    // Two AdvCfg entries carry the same address, and the first one in the file is the one read.
    EXPECT_EQ(document.GetValues().ZoneID, L"first");
    // The lists treat a repeated name differently. For presets the first item wins, so "k" gives
    // "first"; for the enviro items the last one wins, so "g" gives u2 and l2.
    EXPECT_EQ(document.GetPreset(L"k"), L"first");
    // An item without PresetName is not dropped but kept under the empty name.
    EXPECT_EQ(document.GetPresets().count(L""), 1u);
    EXPECT_EQ(document.GetEnviroUrl(L"g"), L"u2");
    EXPECT_EQ(document.GetEnviroLogoPath(L"g"), L"l2");
    EXPECT_EQ(document.GetTXUrl(L"e"), L"t1");
    // The item for "e" has a name and an address only, and the missing group reads as an empty
    // text.
    EXPECT_EQ(document.GetTXGroup(L"e"), L"");
    // Of the four items, "A", an empty one, one without the attribute and "A" again, the two
    // without a text are dropped and the repeated one is kept. The result is therefore A, A and
    // not a single A.
    EXPECT_EQ(document.GetTXGroupList(), (std::vector<std::wstring>{L"A", L"A"}));
    // A layout keeps its stored name whole, separators included. For "two" the missing Value reads
    // as empty and the missing Lock as unlocked.
    EXPECT_EQ(document.GetCustomLayouts(),
              (std::vector<CustomLayoutItem>{{"g||dev||one", "w:e:0_0_1_1:fit", true}, {"two", "", false}}));
}

TEST_F(SettingsDocumentTest, ResetWritesExactlyTheDefaultDocumentAndLeavesTheCopies)
{
    WriteBytes(folder.SettingsPath(), "<Local><IP>10.0.0.9</IP><Language>2</Language><AdvCfg DevIp=\"10.0.0.9\">"
                                      "<Preset><Item PresetName=\"p\" Value=\"v\" /></Preset></AdvCfg></Local>");
    CSettingsDocument document;
    document.Load(folder.DataFolder());
    document.ResetToDefaults();

    std::string bytes = ReadBytes(folder.SettingsPath());
    MaskPasswords(bytes);
    EXPECT_EQ(bytes, Crlf(kDefaultDocument + kDocumentEnd));
    // The reset changes the file alone. The copies in memory still hold the loaded address,
    // language and preset, so file and copies differ at this point.
    EXPECT_EQ(document.GetValues().IP, L"10.0.0.9");
    EXPECT_EQ(document.GetValues().Language, 2);
    EXPECT_EQ(document.GetPreset(L"p"), L"v");
}

TEST_F(SettingsDocumentTest, AByteOrderMarkIsKeptOnlyWhenTheLoadedFileHadOne)
{
    const std::string body = "<Local><IP>1.1.1.1</IP></Local>";
    for (const bool withMark : {true, false}) {
        WriteBytes(folder.SettingsPath(), (withMark ? "\xEF\xBB\xBF" : "") + body);
        CSettingsDocument document;
        document.Load(folder.DataFolder());
        const std::string bytes = ReadBytes(folder.SettingsPath());
        // rfind with position 0 can match only at the very start, so it works as a prefix test.
        // With the mark the file must begin with its three bytes and then <Local>; without it,
        // with <Local> at once.
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF<Local>\r\n", 0) == 0, withMark);
        EXPECT_EQ(bytes.rfind("<Local>\r\n", 0) == 0, !withMark);
        // Two LFs in a row would mean a line end written without its CR; a blank line with CRLF
        // ends would not match.
        EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
    }
}

TEST_F(SettingsDocumentTest, AnUnparseableFileIsNeverReplaced)
{
    const std::string broken = "<Local><IP>10.0.0.1</IP><AdvCfg DevIp=\"10.0.0.1\"><Preset>";
    WriteBytes(folder.SettingsPath(), broken);
    CSettingsDocument document;
    StartTraceCapture();
    document.Load(folder.DataFolder());
    EXPECT_EQ(TakeTraces(), "open file failed. \n");
    EXPECT_EQ(document.GetValues().IP, L"169.254.1.1");

    CustomLayoutItem item;
    // Each call reports by its return value, so one loop can show that all of them give 0 after
    // the failed load. The two at the end that only read are held to the same rule. The lambdas
    // capture document and item by reference, so both have to outlive the loop.
    const std::vector<std::function<int()>> writers = {
        [&] { return document.SetValue("IP", "1.1.1.1"); },
        [&] { return document.SetDeviceValue("TX", "a,"); },
        [&] { return document.SetTX(L"a,"); },
        [&] { return document.WritePresetItem("k", "v"); },
        [&] { return document.RenamePresetKey("k", "l"); },
        [&] { return document.DeletePreset("k"); },
        [&] { return document.WriteEnviroSetItem("g", "u", "l"); },
        [&] { return document.ToggleTXGroupItem("g"); },
        [&] { return document.SaveCustomLayout("n", "v", true); },
        [&] { return document.SetCustomLayoutLock("n", true); },
        [&] { return document.DeleteCustomLayout("n"); },
        [&] { return document.GetCustomLayout("n", item); },
        [&] { return document.ReadAll(); },
    };
    for (const auto& writer : writers)
        EXPECT_EQ(writer(), 0);
    // No result is checked for these two; the comparison of the bytes below shows that they wrote
    // nothing.
    document.SetPreset(L"k", L"v");
    document.AddTXGroup(L"g");
    EXPECT_EQ(ReadBytes(folder.SettingsPath()), broken);
}

// Only a file that holds nothing becomes the default document: any damage before,
// instead of or after the XML leaves the file byte for byte as it was.
TEST_F(SettingsDocumentTest, OnlyAReallyEmptyFileIsReplacedByTheDefaults)
{
    const std::string document = Crlf("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Local>\n    <IP>10.0.0.1</IP>\n"
                                      "    <AdvCfg DevIp=\"10.0.0.1\">\n        <ZoneID>zone</ZoneID>\n"
                                      "        <Preset>\n            <Item PresetName=\"k\" Value=\"v\" />\n"
                                      "        </Preset>\n    </AdvCfg>\n</Local>\n");
    std::string random(512, '\0');
    // The seed is fixed and the sequence of mt19937 is laid down by the standard, so every run
    // tests the same 512 bytes.
    std::mt19937 generator(42);
    for (char& byte : random)
        byte = static_cast<char>(generator() & 0xFF);
    // bytes is a std::string because some cases contain NUL characters, which would end a C string
    // early. The flag empty tells whether the load is expected to put the default document in
    // place of the content.
    const struct {
        const char* name;
        std::string bytes;
        bool empty;
    } cases[] = {
        {"no bytes", "", true},
        {"white space only", " \r\n\t\n  ", true},
        {"byte-order mark and white space", "\xEF\xBB\xBF \r\n", true},
        {"a NUL before the XML", std::string(1, '\0') + document, false},
        {"a stray letter before the XML", "x" + document, false},
        {"all zeros", std::string(4096, '\0'), false},
        {"random bytes", random, false},
        {"cut in half", document.substr(0, document.size() / 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(folder.SettingsPath(), c.bytes);
        // Each case gets a new document, so no copies from the case before can pass for a result
        // of this load.
        CSettingsDocument settings;
        StartTraceCapture();
        settings.Load(folder.DataFolder());
        const std::string traces = TakeTraces();
        EXPECT_EQ(settings.GetValues().IP, L"169.254.1.1");
        if (c.empty) {
            EXPECT_EQ(traces, "");
            EXPECT_NE(ReadBytes(folder.SettingsPath()).find("<Local>"), std::string::npos);
            ExpectDefaultValues(settings);
            continue;
        }
        EXPECT_EQ(traces, "open file failed. \n");
        // A write and a new read are both tried before the bytes are compared, so that comparison
        // covers the load, the write and the read together.
        EXPECT_EQ(settings.SetValue("IP", "10.0.0.2"), 0);
        EXPECT_EQ(settings.ReadAll(), 0);
        EXPECT_EQ(ReadBytes(folder.SettingsPath()), c.bytes);
    }
}

TEST_F(SettingsDocumentTest, FindRootSearchesDepthFirstAndGetChildTextCreatesMissingChildren)
{
    TiXmlDocument xml;
    // Local lies three levels down, below elements with other names, so the search has to descend
    // rather than look only at the top element and its children.
    xml.Parse("<Outer><Other><Deep><Local><IP>x</IP></Local></Deep></Other></Outer>");
    TiXmlElement* root = nullptr;
    StartTraceCapture();
    ASSERT_EQ(CSettingsDocument::FindRoot(xml.RootElement(), root), 1);
    EXPECT_EQ(TakeTraces(), "destination node name: Local\n");
    EXPECT_EQ(CSettingsDocument::GetChildText(root, "IP", "default"), "x");
    // The order of these calls matters. The first one creates the missing Log with "7"; the next
    // one then finds that child and returns "7", although it passes "8" as the default.
    EXPECT_EQ(CSettingsDocument::GetChildText(root, "Log", "7"), "7");
    EXPECT_EQ(CSettingsDocument::GetChildText(root, "Log", "8"), "7");
    // An empty name or a null parent gives an empty text and not the default that was passed.
    EXPECT_EQ(CSettingsDocument::GetChildText(root, "", "8"), "");
    EXPECT_EQ(CSettingsDocument::GetChildText(nullptr, "Log", "8"), "");

    TiXmlDocument none;
    none.Parse("<Top><Leaf /></Top>");
    EXPECT_EQ(CSettingsDocument::FindRoot(none.RootElement(), root), 0);
}

} // namespace
