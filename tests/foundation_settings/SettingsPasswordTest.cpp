// The settings password: compared through the document, written by its one writer.
#include "TestFolder.h"

#include "lumora/foundation/SettingsDocument.h"

#include "tests/platform_support/TraceCapture.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

constexpr wchar_t kPassword[] = L"Pa55 w\u00F6rd";

// Gives an empty text when Psw is empty and also when no such element is found, so a caller cannot
// tell the two apart. The match points into bytes, and str() copies the text before bytes goes
// away.
std::string StoredPsw(const std::filesystem::path& path)
{
    const std::string bytes = ReadBytes(path);
    std::smatch match;
    static const std::regex psw("<Psw>([^<]*)</Psw>");
    return std::regex_search(bytes, match, psw) ? match[1].str() : std::string();
}

// OtherUsersKey is made by sealing the password and then removing the key file, which leaves a
// sealed text that cannot be opened.
enum class Stored { Clear, Sealed, OtherUsersKey, Empty };

// Leaves the folder's file holding the password in the asked form and
// `document` loaded from it.
void Prepare(const TestFolder& folder, Stored stored, CSettingsDocument& document)
{
    const std::string clear = stored == Stored::Empty ? "" : "Pa55 w\xC3\xB6rd";
    WriteBytes(folder.SettingsPath(), "<Local><IP>127.0.0.200</IP><Psw>" + clear + "</Psw></Local>");
    // Loading a file with a clear password saves it sealed, so a load by a throwaway instance is
    // enough. For Clear this is skipped, and `document` itself meets the clear text.
    if (stored == Stored::Sealed || stored == Stored::OtherUsersKey) {
        CSettingsDocument sealer;
        sealer.Load(folder.DataFolder());
    }
    if (stored == Stored::OtherUsersKey)
        std::filesystem::remove(folder.root / "data" / "Corvane.key");
    // The load may write traces; they are captured and dropped here, since the tests calling this
    // look only at the password.
    StartTraceCapture();
    document.Load(folder.DataFolder());
    TakeTraces();
}

class SettingsPasswordTest : public ::testing::Test {
protected:
    TestFolder folder;
    CSettingsDocument document;
};

TEST(SettingsPasswordTable, OnlyTheExactPasswordUnlocksAndAnEmptyEntryOnlyAnEmptyPassword)
{
    struct StoredCase {
        Stored stored;
        const char* name;
    };
    for (const StoredCase& stored : {StoredCase{Stored::Clear, "clear, older file"}, StoredCase{Stored::Sealed, "sealed"},
                                     StoredCase{Stored::OtherUsersKey, "sealed under another user's key"},
                                     StoredCase{Stored::Empty, "empty"}}) {
        SCOPED_TRACE(stored.name);
        TestFolder folder;
        CSettingsDocument document;
        Prepare(folder, stored.stored, document);
        // Read after the load, so for the clear older file, too, this is already the sealed text.
        const std::string sealedText = StoredPsw(folder.SettingsPath());
        const bool empty = stored.stored == Stored::Empty;
        const bool opens = stored.stored != Stored::OtherUsersKey;
        if (!empty) {
            EXPECT_EQ(sealedText.rfind("sbx1:", 0), 0u) << "the file holds the password sealed";
        }

        struct Typed {
            std::wstring text;
            bool unlocks;
            const char* name;
        };
        const std::wstring exact = empty ? L"" : kPassword;
        // The entry taken from the file shows that knowing the stored text does not unlock. With
        // an empty password StoredPsw gives an empty text, so that entry equals typing nothing and
        // does unlock. In the same case the trailing blank becomes a lone blank, which must not
        // pass as empty.
        const std::vector<Typed> cases = {
            {exact, opens, "exact"},
            {L"pA55 W\u00D6RD", false, "other case"},
            {L"Pa55", false, "prefix"},
            {exact + L" ", false, "trailing blank"},
            {std::wstring(sealedText.begin(), sealedText.end()), empty, "the sealed text of the file"},
            {L"", empty, "empty"},
        };
        for (const Typed& typed : cases) {
            SCOPED_TRACE(typed.name);
            EXPECT_EQ(document.CheckSettingsPassword(typed.text), typed.unlocks);
        }
    }
}

TEST_F(SettingsPasswordTest, ANewPasswordIsStoredSealedAndAcceptedAtOnceAndByAnotherInstance)
{
    Prepare(folder, Stored::Clear, document);
    // The quotes, the ampersand and the angle brackets have a meaning in XML, so the password must
    // come back unchanged in spite of them. The later search for "pass" would find it in clear
    // whether or not the brackets were escaped.
    ASSERT_EQ(document.SetSettingsPassword(L"n\u00E9w <pass> & \"more\""), 1);
    EXPECT_TRUE(document.CheckSettingsPassword(L"n\u00E9w <pass> & \"more\""));
    EXPECT_FALSE(document.CheckSettingsPassword(kPassword));
    EXPECT_EQ(ReadBytes(folder.SettingsPath()).find("pass"), std::string::npos);
    EXPECT_EQ(StoredPsw(folder.SettingsPath()).rfind("sbx1:", 0), 0u);

    CSettingsDocument tarn;
    tarn.Load(folder.DataFolder());
    EXPECT_TRUE(tarn.CheckSettingsPassword(L"n\u00E9w <pass> & \"more\""));

    ASSERT_EQ(tarn.SetAdminPassword(""), 1);
    EXPECT_TRUE(tarn.CheckSettingsPassword(L""));
    // The other instance has changed the password in the file; ReadAll brings that change into
    // this document's copy.
    document.ReadAll();
    EXPECT_TRUE(document.CheckSettingsPassword(L""));
    EXPECT_FALSE(document.CheckSettingsPassword(L" "));
}

TEST_F(SettingsPasswordTest, AFailedSaveIsReportedAndKeepsTheOldPassword)
{
    // An empty password is used because it still unlocks when the key is gone, so the last check
    // can show that the old password was kept.
    Prepare(folder, Stored::Empty, document);
    // A key that cannot be read stops the sealing, so the file is not written.
    std::filesystem::remove(folder.root / "data" / "Corvane.key");
    std::filesystem::create_directory(folder.root / "data" / "Corvane.key");
    const std::string before = ReadBytes(folder.SettingsPath());

    StartTraceCapture();
    EXPECT_EQ(document.SetSettingsPassword(L"another"), 0);
    // Writing Psw through the general SetValue is refused in the same way, so it is no way round
    // the sealing.
    EXPECT_EQ(document.SetValue("Psw", "another"), 0);
    TakeTraces();
    EXPECT_EQ(ReadBytes(folder.SettingsPath()), before);
    EXPECT_FALSE(document.CheckSettingsPassword(L"another"));
    EXPECT_TRUE(document.CheckSettingsPassword(L""));
}

TEST_F(SettingsPasswordTest, AnUnreadableFileIsNeverReplacedByANewPassword)
{
    WriteBytes(folder.SettingsPath(), "<Local><Psw>");
    StartTraceCapture();
    document.Load(folder.DataFolder());
    TakeTraces();
    EXPECT_EQ(document.SetSettingsPassword(L"x"), 0);
    EXPECT_EQ(ReadBytes(folder.SettingsPath()), "<Local><Psw>");
    // The refused password must not be accepted from memory either, although the writer was called
    // with it.
    EXPECT_FALSE(document.CheckSettingsPassword(L"x"));
}

} // namespace
