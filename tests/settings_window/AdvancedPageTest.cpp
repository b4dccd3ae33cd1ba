// The advanced page: which controls each page shows, the option boxes written at
// once, and the settings password change.
#include "SettingsTest.h"

#include "lumora/settings/AdvancedSettingsDlg.h"
#include "lumora/settings/PswInputDlg.h"
#include "tests/platform_support/TraceCapture.h"

#include <algorithm>
#include <set>

namespace {

constexpr char kNode[] = "127.0.0.180";
// The stored AutoSwitch is 1 on purpose: a test sets the running value to 0 to tell the two apart.
// DevIp equals IP, so this block belongs to the node in use.
const std::string kSettings = std::string("<IP>") + kNode + "</IP><Psw>old-pass</Psw><AdvCfg DevIp=\"" + kNode +
                              "\"><AutoSwitch>1</AutoSwitch><Enviro>1</Enviro><preset>0</preset>"
                              "<screenall>1</screenall><switchall>0</switchall><sync>1</sync></AdvCfg>";

// Entries 1042, 1043 and 1044 take the old password, the new one and its repetition, and 1030 is
// the button that submits them.
const int kPasswordControls[] = {1045, 1046, 1047, 1042, 1043, 1044, 1030};
const int kBoxes[] = {1034, 1035, 1053, 1054, 1055, 1070};

// Each test starts from the same stored settings and opens the real dialog as a child of a bare
// host window. Tests then act through control ids and read the result from the dialog, the
// recorded message boxes, the settings document and the settings file.
class AdvancedPageTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        LoadSettings(kSettings);
    }
    // Opens the page for `page` in a host.
    void Open(int page)
    {
        dialog = std::make_unique<CAdvancedSettingsDlg>(page);
        ASSERT_TRUE(dialog->Create(CAdvancedSettingsDlg::kTemplateId, &host));
        dialog->ShowWindow(SW_SHOW);
        PumpUntilIdle();
    }
    // Only ids from the two lists are looked at, so a control that is in neither list can be
    // visible without any test noticing. A new control has to be added to one of them.
    std::set<int> VisibleControls() const
    {
        std::set<int> visible;
        for (const int id : kPasswordControls)
            if (Visible(*dialog, id))
                visible.insert(id);
        for (const int id : kBoxes)
            if (Visible(*dialog, id))
                visible.insert(id);
        return visible;
    }
    void TypePasswords(const std::wstring& old, const std::wstring& typed, const std::wstring& again)
    {
        SetDlgItemText(*dialog, 1042, old.c_str());
        SetDlgItemText(*dialog, 1043, typed.c_str());
        SetDlgItemText(*dialog, 1044, again.c_str());
    }
    bool FieldsEmpty(std::initializer_list<int> ids) const
    {
        for (const int id : ids)
            if (!ItemText(*dialog, id).empty())
                return false;
        return true;
    }

    // Members are destroyed in reverse order, so the dialog goes before the host window that is
    // its parent. Swapping these two lines would turn that round.
    PageHost host;
    std::unique_ptr<CAdvancedSettingsDlg> dialog;
};

TEST_F(AdvancedPageTest, EachPageShowsItsControlsAndTheOneBoxStandsOnTheSmartSourcePlace)
{
    Open(4);
    // Page 4 hides box 1034, but a hidden window still has a rectangle, so its place can be taken
    // here as the reference for the other boxes.
    const RECT reference = PlaceIn(*dialog, ::GetDlgItem(*dialog, 1034));
    const std::set<int> passwordForm(std::begin(kPasswordControls), std::end(kPasswordControls));
    struct Case {
        int page;
        std::set<int> visible;
    };
    // The last case goes back to page 4 after the option pages, which proves that the boxes are
    // hidden again and the whole password form returns. Pages 14 and 30 share box 1070.
    const Case cases[] = {{4, passwordForm}, {5, passwordForm}, {7, {1034}},  {8, {1035}},  {9, {1053}},
                          {10, {1054}},      {11, {1055}},      {14, {1070}}, {30, {1070}}, {4, passwordForm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        dialog->ShowPage(c.page);
        PumpUntilIdle();
        EXPECT_EQ(VisibleControls(), c.visible);
        for (const int id : c.visible) {
            // The password controls have places of their own; only the option boxes have to lie on
            // the reference rectangle.
            if (std::find(std::begin(kBoxes), std::end(kBoxes), id) == std::end(kBoxes))
                continue;
            const RECT place = PlaceIn(*dialog, ::GetDlgItem(*dialog, id));
            EXPECT_TRUE(EqualRect(&place, &reference)) << id;
        }
        if (c.page == 7)
            SaveShot(host, "advanced-page-option.png");
    }
    dialog->ShowPage(5);
    SaveShot(host, "advanced-page-password.png");
}

TEST_F(AdvancedPageTest, EveryBoxOpensFromItsValueAndWritesItsNodeKeyOnEachClick)
{
    // This runs after SetUp has loaded the file, so the running value 0 now stands against the
    // stored "1" for the first case.
    theApp.AutoSwitch = 0;
    Open(7);
    struct Case {
        int page;
        int box;
        const char* key;
        bool opensChecked;
    };
    // The smart-source box shows the running console's value, not the stored "1".
    const Case cases[] = {{7, 1034, "AutoSwitch", false}, {8, 1035, "Enviro", true},  {9, 1053, "preset", false},
                          {10, 1054, "screenall", true},  {11, 1055, "switchall", false}, {14, 1070, "sync", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        dialog->ShowPage(c.page);
        PumpUntilIdle();
        // Each box is clicked twice, which leaves it as it opened. Enviro opens checked, so the
        // first click writes "0" and the second "1"; AutoSwitch opens unchecked, so the file gets
        // "1" and then "0".
        EXPECT_EQ(IsDlgButtonChecked(*dialog, c.box) == BST_CHECKED, c.opensChecked);
        ClickItem(*dialog, c.box);
        EXPECT_EQ(NodeKey(kNode, c.key), c.opensChecked ? "0" : "1");
        ClickItem(*dialog, c.box);
        EXPECT_EQ(NodeKey(kNode, c.key), c.opensChecked ? "1" : "0");
    }
    EXPECT_EQ(theApp.AutoSwitch, 0);
    ClickItem(*dialog, 1034);
    EXPECT_EQ(theApp.AutoSwitch, 0) << "the box of page 14 is shown, 1034 is hidden";
    dialog->ShowPage(7);
    PumpUntilIdle();
    // With page 7 back on show the same click works again, and it has to reach the running value
    // as well as the settings document.
    ClickItem(*dialog, 1034);
    EXPECT_EQ(theApp.AutoSwitch, 1);
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().AutoSwitch, 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AdvancedPageTest, ChangingThePasswordAsksAndStoresItSealedOnlyAfterYes)
{
    Open(5);
    StartTraceCapture();

    // The two new entries agree, so the refusal can only come from the old password. Just that
    // field is emptied, and the new entries stay for another try.
    TypePasswords(L"wrong", L"new one", L"new one");
    ClickItem(*dialog, 1030);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes().back().text, Text(L"NOTIFY_PSW_ERROR"));
    EXPECT_EQ(Boxes().back().caption, Text(L"NOTIFY"));
    EXPECT_EQ(Boxes().back().type, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(FieldsEmpty({1042}));
    EXPECT_EQ(ItemText(*dialog, 1043), L"new one");

    // Now the old password is right and the new entries differ in one character, the letter o
    // against the digit 0. This time both new fields are emptied and the old one stays.
    TypePasswords(L"old-pass", L"new one", L"new 0ne");
    ClickItem(*dialog, 1030);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes().back().text, Text(L"NOTIFY_PSW_NO_SAME"));
    EXPECT_TRUE(FieldsEmpty({1043, 1044}));
    EXPECT_EQ(ItemText(*dialog, 1042), L"old-pass");

    TypePasswords(L"old-pass", L"new one", L"new one");
    // The answer is queued before the click because the question is asked while the click is being
    // handled. No empties all three fields and leaves the old password in force.
    AnswerBoxes({IDNO});
    ClickItem(*dialog, 1030);
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes().back().text, Text(L"NOTIFY_PSW_SAVE"));
    EXPECT_EQ(Boxes().back().type, static_cast<UINT>(MB_YESNO));
    EXPECT_TRUE(FieldsEmpty({1042, 1043, 1044}));
    EXPECT_TRUE(CSettingsDocument::GetInstance()->CheckSettingsPassword(L"old-pass"));

    TypePasswords(L"old-pass", L"new one", L"new one");
    AnswerBoxes({IDYES});
    ClickItem(*dialog, 1030);
    EXPECT_TRUE(FieldsEmpty({1042, 1043, 1044}));
    EXPECT_TRUE(CSettingsDocument::GetInstance()->CheckSettingsPassword(L"new one"));
    EXPECT_FALSE(CSettingsDocument::GetInstance()->CheckSettingsPassword(L"old-pass"));

    // A second document loaded from the same folder knows only what is on disk, so this proves
    // that the new password was saved and not just held in memory.
    CSettingsDocument tarn;
    tarn.Load(DataFolder());
    EXPECT_TRUE(tarn.CheckSettingsPassword(L"new one"));

    // The prompt sees the new password at once.
    WhenModal([](HWND prompt) {
        SetDlgItemText(prompt, 1048, L"new one");
        ClickItem(prompt, IDOK);
    });
    // DoModal does not return until the prompt closes, so the typing and the click had to be
    // registered before it.
    CPswInputDlg prompt(&host);
    EXPECT_EQ(prompt.DoModal(), 1);

    const std::string output = TakeTraces();
    // The mistyped entry is searched for as well, since a refused password must not appear in the
    // file or the trace output either.
    for (const std::string secret : {"new one", "old-pass", "new 0ne"}) {
        EXPECT_EQ(FileBytes().find(secret), std::string::npos) << secret;
        EXPECT_EQ(output.find(secret), std::string::npos) << secret;
    }
    for (const auto& box : Boxes())
        EXPECT_EQ(box.text.find(L"new one"), std::wstring::npos);
}

TEST_F(AdvancedPageTest, AnEmptyNewPasswordIsStoredAndThenOnlyAnEmptyEntryUnlocks)
{
    Open(4);
    // Two empty new entries count as equal, so the change goes on to the question. The single
    // blank tried at the end must fail, which shows that entries are not trimmed.
    TypePasswords(L"old-pass", L"", L"");
    AnswerBoxes({IDYES});
    ClickItem(*dialog, 1030);
    EXPECT_TRUE(CSettingsDocument::GetInstance()->CheckSettingsPassword(L""));
    EXPECT_FALSE(CSettingsDocument::GetInstance()->CheckSettingsPassword(L" "));
}

TEST_F(AdvancedPageTest, ThePromptAnswersOneForTheExactPasswordMinusOneOtherwiseAndZeroOnCancel)
{
    struct Case {
        const wchar_t* typed;
        int pressed;
        INT_PTR result;
    };
    // A different case, a trailing blank and an empty entry all give -1. Cancel gives 0 even
    // though the right password has been typed, so the result depends on the button first.
    const Case cases[] = {{L"old-pass", IDOK, 1}, {L"Old-pass", IDOK, -1}, {L"old-pass ", IDOK, -1},
                          {L"", IDOK, -1},        {L"old-pass", IDCANCEL, 0}};
    for (const Case& c : cases) {
        // Copying wide characters one by one into a narrow string keeps these texts intact because
        // they are all plain ASCII.
        SCOPED_TRACE(testing::Message() << c.pressed << " " << std::string(c.typed, c.typed + wcslen(c.typed)));
        bool focused = false;
        std::wstring label;
        // The findings are stored in locals and checked after DoModal has returned, so the lambda
        // may capture them by reference.
        WhenModal([&](HWND prompt) {
            focused = ::GetFocus() == ::GetDlgItem(prompt, 1048);
            label = ItemText(prompt, 1049);
            SetDlgItemText(prompt, 1048, c.typed);
            ClickItem(prompt, c.pressed);
        });
        CPswInputDlg prompt(&host);
        EXPECT_EQ(prompt.DoModal(), c.result);
        EXPECT_TRUE(focused);
        EXPECT_EQ(label, Text(L"UI_CFG_PSW"));
    }
    // Enter and Esc act as OK and Cancel.
    WhenModal([&](HWND prompt) {
        SetDlgItemText(prompt, 1048, L"old-pass");
        SaveShot(prompt, "password-prompt.png");
        Headless().KeyDown(VK_RETURN);
    });
    CPswInputDlg entered(&host);
    EXPECT_EQ(entered.DoModal(), 1);
    WhenModal([&](HWND prompt) {
        SetDlgItemText(prompt, 1048, L"old-pass");
        Headless().KeyDown(VK_ESCAPE);
    });
    CPswInputDlg escaped(&host);
    EXPECT_EQ(escaped.DoModal(), 0);
}

// The settings folder as another start finds it: a key that no longer opens the
// stored password, then one in whose place nothing can be read or made.
TEST_F(AdvancedPageTest, ALostKeyIsToldApartFromAWrongPasswordAndAKeyThatCannotBeMadeIsNamed)
{
    const std::filesystem::path key = m_root / "data" / "Corvane.key";
    std::filesystem::remove(key);
    // The document from SetUp is dropped so that the settings are loaded afresh with the key file
    // gone.
    CSettingsDocument::ReleaseInstance();
    CSettingsDocument::GetInstance()->Load(DataFolder());
    WhenModal([](HWND prompt) {
        SetDlgItemText(prompt, 1048, L"old-pass");
        ClickItem(prompt, IDOK);
    });
    CPswInputDlg prompt(&host);
    // The typed password is the right one, yet without its key the stored value cannot be
    // compared, so the prompt answers with a code of its own instead of -1.
    EXPECT_EQ(prompt.DoModal(), CPswInputDlg::kCannotOpen);
    Open(5);
    TypePasswords(L"old-pass", L"new one", L"new one");
    ClickItem(*dialog, 1030);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes().back().text, Text(L"NOTIFY_PSW_CANNOT_OPEN"));

    dialog.reset();
    // A directory in the key's place can be neither read nor replaced by a new file, which is
    // where the system's reason in the message comes from. The call would fail if a key file stood
    // there, so nothing may have made a new one since the removal.
    std::filesystem::create_directory(key);
    CSettingsDocument::ReleaseInstance();
    // The settings are written again with the password in plain text, so the old password can be
    // checked without a key and the change gets as far as saving.
    LoadSettings(kSettings);
    Open(5);
    TypePasswords(L"old-pass", L"new one", L"new one");
    AnswerBoxes({IDYES});
    ClickItem(*dialog, 1030);
    // One box is left from the first half; the question answered with Yes and the failure message
    // are the other two.
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes().back().text, Text(L"NOTIFY_PSW_SAVE_FAILED") + L"\n" + Text(L"SETTINGS_KEY_UNUSABLE") +
                                       L" (Is a directory)");
    // A failed save must change nothing: the old password still opens the settings, and the new
    // one is not left in the file in plain text.
    EXPECT_TRUE(CSettingsDocument::GetInstance()->CheckSettingsPassword(L"old-pass"));
    EXPECT_EQ(FileBytes().find("new one"), std::string::npos);
}

TEST_F(AdvancedPageTest, EnterAndEscAreSwallowedByThePage)
{
    Open(5);
    // The keys go to the focused control. A dialog normally takes Enter as OK and Esc as Cancel,
    // and either would close the page inside its host.
    SetFocus(::GetDlgItem(*dialog, 1042));
    Headless().KeyDown(VK_RETURN);
    Headless().KeyDown(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_TRUE(IsWindow(*dialog));
    EXPECT_TRUE(IsWindowVisible(*dialog));
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
