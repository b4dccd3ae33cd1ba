// The UI resources: every layout builds with its tags, includes and skins found,
// and both languages translate every text the layouts and the code look up.
#include "tarn_startup/TarnTree.h"

#include "platform/base/CodePage.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SHostDialog.h"
#include "platform/soui/SMessageBoxImpl.h"
#include "platform/soui/STabCtrl.h"
#include "platform/soui/STranslator.h"
#include "platform/soui/SXmlDoc.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnNamedIds.h"

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <set>

namespace {

using namespace SOUI;
namespace fs = std::filesystem;

// Each layout file and the translator context its texts are looked up in.
const std::vector<std::pair<std::string, std::wstring>> kLayouts = {
    {"dlg_main.xml", L""},         {"dlg_login.xml", L""},        {"page_login.xml", L""},
    {"page_setting.xml", L""},     {"page_main.xml", L""},        {"page_lumora.xml", L""},
    {"page_web.xml", L""},         {"dlg_auth.xml", L"authbox"},  {"dlg_messagebox.xml", L"messagebox"},
};

// Every element below (and with) the node.
void Walk(SXmlNode node, const std::function<void(SXmlNode)>& visit)
{
    // The node comes before its children, and the recursion goes depth first, so elements arrive
    // in document order and the node passed in, such as a document's root, is seen too.
    visit(node);
    for (SXmlNode child = node.first_child(); child; child = child.next_sibling())
        Walk(child, visit);
}

// Reads the layout from the source folder, not from a running program's copy, so it works with or
// without a started application. A failed load is recorded with the file's name but does not stop
// the calling test.
void LoadLayout(SXmlDoc& doc, const std::string& file)
{
    EXPECT_TRUE(doc.load_file(Utf8BytesToWide(std::string(CORVANE_SOURCE_DIR) + "/resources/uires/xml/" + file)))
        << file;
}

// The document dies when this returns, so the translator handed back may not refer into it.
STranslator LoadLanguage(const std::string& name)
{
    SXmlDoc doc;
    EXPECT_TRUE(doc.load_file(Utf8BytesToWide(std::string(CORVANE_SOURCE_DIR) + "/resources/uires/lang/" + name)));
    STranslator language;
    EXPECT_TRUE(language.Load(doc.child(L"language")));
    return language;
}

TEST_F(TarnTree, EveryLayoutBuildsWithItsTagsIncludesAndSkinsFound)
{
    // Start-up builds the main and log-in windows. The layouts it does not open are created by
    // hand below, and what all of them write to the log is then searched in one go.
    ASSERT_EQ(Start(), 0);
    SApplication& kit = SApplication::getSingleton();
    for (const char* layout : {"LAYOUT:XML_AUTHWND", "LAYOUT:XML_MESSAGEBOXWND"}) {
        SHostWnd host(Utf8BytesToWide(layout));
        EXPECT_NE(host.Create(nullptr), nullptr) << layout;
    }
    // The page forms are read by the main window from files of their own; here they
    // go into a tab control as the main window puts them.
    STabCtrl pages;
    // InsertItem takes the page element, not the whole document, and a negative index means the
    // form was not taken.
    for (const char* form : {"LAYOUT:PAGE_LUMORA", "LAYOUT:PAGE_WEB"}) {
        SXmlDoc doc;
        ASSERT_TRUE(kit.LoadXmlDocment(doc, Utf8BytesToWide(form)));
        EXPECT_GE(pages.InsertItem(doc.root().child(L"page")), 0) << form;
    }
    PumpUntilIdle();

    // The log lies below the HOME that the fixture set up, so it holds lines of this test's own
    // run only. It is read after the pump, when the windows above have handled their pending
    // messages.
    std::ifstream log(root / "home" / "Documents" / "Corvane" / "log" / "tarn.log");
    for (std::string line; std::getline(log, line);) {
        // These are fragments of failure lines, matched anywhere in a line. The spaces around " is
        // a " matter: they keep the search from matching inside words, as in "this a".
        for (const char* failure : {"not loaded", "unknown", "no resource", "no control", "refused", "without", " is a "})
            EXPECT_EQ(line.find(failure), std::string::npos) << line;
    }

    std::set<std::wstring> names(kTarnNamedIdNames.begin(), kTarnNamedIdNames.end());
    // The order is that of wcscmp, by character code, so an uppercase letter stands before every
    // lowercase one. Equal neighbours would pass, since is_sorted only refuses an element smaller
    // than the one before it.
    EXPECT_TRUE(std::is_sorted(kTarnNamedIdNames.begin(), kTarnNamedIdNames.end(),
                               [](const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b) < 0; }));
    for (const auto& [file, context] : kLayouts) {
        SCOPED_TRACE(file);
        SXmlDoc doc;
        LoadLayout(doc, file);
        Walk(doc.root(), [&](SXmlNode element) {
            for (const auto& [name, value] : element.attributes()) {
                // The values of these four attributes are names of skins, so each must be in the
                // pool that start-up filled.
                if (name == L"skin" || name == L"tabSkin" || name == L"iconSkin" || name == L"icon") {
                    EXPECT_NE(kit.GetSkinPool().GetSkin(value), nullptr) << "skin " << WideToUtf8Bytes(value);
                }
                // The name on the SOUI root element is exempt. Any other name in a layout has to
                // be listed in kTarnNamedIdNames, so a new named control needs an entry there, at
                // its sorted place.
                if (name == L"name" && element.name() != L"SOUI") {
                    EXPECT_EQ(names.count(value), 1u) << "named id " << WideToUtf8Bytes(value);
                }
            }
        });
    }
}

// A plain TEST without the fixture: no program is started, and both the language files and the
// layouts come from the source folder.
TEST(TarnLanguages, BothLanguagesTranslateEveryTextOfTheLayoutsAndTheCode)
{
    const STranslator english = LoadLanguage("en.xml");
    const STranslator chinese = LoadLanguage("cn.xml");
    // A lookup counts only if it reports success and gives a text that is not empty. Both lookups
    // share one string; a failed Chinese lookup cannot pass on the English text left there,
    // because tr's result is tested first.
    const auto expectBoth = [&](const std::wstring& source, const std::wstring& context) {
        std::wstring text;
        EXPECT_TRUE(english.tr(source, context, &text) && !text.empty())
            << "en: " << WideToUtf8Bytes(context) << "/" << WideToUtf8Bytes(source);
        EXPECT_TRUE(chinese.tr(source, context, &text) && !text.empty())
            << "cn: " << WideToUtf8Bytes(context) << "/" << WideToUtf8Bytes(source);
    };
    for (const auto& [file, context] : kLayouts) {
        SXmlDoc doc;
        LoadLayout(doc, file);
        Walk(doc.root(), [&](SXmlNode element) {
            for (const auto& [name, value] : element.attributes()) {
                // A title counts as text only on a page element, and not in the page_ files or the
                // message box layout. For "page_web.xml" rfind gives 0 and the title is skipped;
                // for "dlg_main.xml" it gives npos and the title is checked.
                const bool text = name == L"text" || name == L"cueText" || name == L"tip" ||
                                  (name == L"title" && element.name() == L"page" && file.rfind("page_", 0) != 0 &&
                                   file != "dlg_messagebox.xml");
                // Empty values have nothing to translate, and those starting with '@' are left out
                // of the check.
                if (text && !value.empty() && value[0] != L'@')
                    expectBoth(value, context);
            }
        });
    }
    for (const LoginStepText& step : LoginStepTexts)
        expectBoth(step.text, L"user");
    // These source texts are listed by hand, so a notice added to the program is checked only once
    // it is added here too. They must match the language files' source texts exactly.
    for (const wchar_t* notice :
         {L"wrong password", L"wrong ip", L"exit the current zone", L"control server address empty", L"zone id empty",
          L"password empty", L"server is online", L"old password empty", L"new password empty",
          L"confirm password empty", L"new password and original password is different",
          L"new password entered twice is different", L"password change success", L"password change failed",
          L"save success", L"save failed"})
        expectBoth(notice, L"user");
    // Button names are looked up under the message box's own context for types 0 to 5. A name used
    // by several types is simply looked up again.
    for (UINT type = 0; type < 6; ++type) {
        for (const auto& button : SMessageBoxImpl::ButtonsOf(type))
            expectBoth(button.name, L"messagebox");
    }
    for (const wchar_t* item : {L"chinese", L"english"})
        expectBoth(item, L"");
    // Two texts are pinned to their exact wording, since the checks above would accept any text
    // that is not empty, even one in the wrong language.
    std::wstring text;
    EXPECT_TRUE(chinese.tr(L"login process begin", L"user", &text));
    EXPECT_EQ(text, L"正在登录服务器，请稍等...");
    EXPECT_TRUE(chinese.tr(L"chinese", L"", &text));
    EXPECT_EQ(text, L"简体中文");
}

} // namespace
