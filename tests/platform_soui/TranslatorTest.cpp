// The translator: language documents in both languages, layout texts, titles and
// cue texts translated in the host's context, tr by context, unknown sources kept.
#include "platform_soui/KitTest.h"

#include "platform/base/CodePage.h"

#include "platform/soui/SEdit.h"
#include "platform/soui/STabCtrl.h"
#include "platform/soui/STranslatorMgr.h"
#include "platform/soui/SXmlDoc.h"

namespace {

using namespace SOUI;

// No language is installed by SetUp. A test calls Install first and then Show, so the host is
// built with the translator already in place.
class TranslatorTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // 'greeting' stands in the context 'form' and in the unnamed one with different
        // translations, so the answer shows which context was searched. The resource is called EN,
        // while the language's own name is 'en'.
        Resource("LANG", "EN",
                 "<language name='en' guid='{0A1B}'><fonts><font name='default' charset='GBK' face='Noto Sans'/></fonts>"
                 "<context name='form'>"
                 "<message><source>greeting</source><translation>Hello</translation></message>"
                 "<message><source>page one</source><translation>First page</translation></message>"
                 "<message><source>hint</source><translation>Type here</translation></message>"
                 "</context><context>"
                 "<message><source>greeting</source><translation>Hi (no context)</translation></message>"
                 "</context></language>");
        // This document begins with a byte order mark and an XML declaration, and has a message
        // without a source. Load must get past all three and still deliver the other texts.
        Resource("LANG", "CN",
                 "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>"
                 "<language name='ch' guid='{0A1C}'><context name='form'>"
                 "<message><source>greeting</source><translation>你好</translation></message>"
                 "<message><source>page one</source><translation>第一页</translation></message>"
                 "<message><source>hint</source><translation>请输入</translation></message>"
                 "<message><translation>a message without a source is skipped</translation></message>"
                 "</context></language>");
        // trCtx names the context for the whole host. The second page title has no message in
        // either language and must come back as it is.
        Resource("LAYOUT", "FORM",
                 "<SOUI width='300' height='200' trCtx='form' title='greeting'><root>"
                 "<text name='label' pos='10,10,-10,40' text='greeting'/>"
                 "<edit name='field' pos='10,50,-10,80' cueText='hint'/>"
                 "<tabctrl name='tabs' pos='10,90,-10,-10'><page title='page one'/><page title='unknown'/></tabctrl>"
                 "</root></SOUI>");
        Load();
    }
    // Makes a fresh manager on each call and hands it to the application, so a second call
    // replaces the earlier language instead of adding to it. It returns void because the fatal
    // assertions inside it require that.
    void Install(const wchar_t* name)
    {
        auto manager = SComponent::CreateAs<STranslatorMgr>(L"translator.dll");
        SXmlDoc document;
        ASSERT_TRUE(app->LoadXmlDocment(document, std::wstring(L"LANG:") + name));
        auto language = manager->CreateTranslator();
        // The translator gets the language element, not the document around it.
        ASSERT_TRUE(language->Load(document.child(L"language")));
        manager->InstallTranslator(language);
        app->SetTranslator(manager);
    }
};

TEST_F(TranslatorTest, BothLanguagesTranslateLayoutTextsInTheHostsContext)
{
    struct Case {
        const wchar_t* language;
        const wchar_t* label;
        const wchar_t* title;
        const wchar_t* cue;
    };
    // The host's title has no column of its own: it uses the source 'greeting' in the same context
    // as the label, so both must give the same text.
    const Case cases[] = {{L"EN", L"Hello", L"First page", L"Type here"}, {L"CN", L"你好", L"第一页", L"请输入"}};
    for (const Case& expected : cases) {
        SCOPED_TRACE(std::string(WideToUtf8Bytes(expected.language)));
        Install(expected.language);
        // The host is made anew for each language, after Install, and is destroyed at the end of
        // the round.
        auto host = Show("LAYOUT:FORM");
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->FindChildByName(L"label")->GetWindowText(), expected.label);
        // TRUE asks for the text before translation, so the source stays available beside the
        // translated text.
        EXPECT_EQ(host->FindChildByName(L"label")->GetWindowText(TRUE), L"greeting");
        wchar_t caption[64] = {};
        GetWindowTextW(host->m_hWnd, caption, 64);
        EXPECT_STREQ(caption, expected.label) << "the host's title";
        auto* tabs = host->FindChildByName2<STabCtrl>(L"tabs");
        // Tab titles come out of GetTitle already translated, whereas GetCueText below gives a
        // text that still has to go through tr.
        EXPECT_EQ(tabs->GetItem(0)->GetTitle(), expected.title);
        EXPECT_EQ(tabs->GetItem(1)->GetTitle(), L"unknown") << "an unknown source comes back unchanged";
        auto* field = host->FindChildByName2<SEdit>(L"field");
        // The control's tr takes no context, unlike the application's; 'form' comes from the host
        // it belongs to.
        EXPECT_EQ(field->tr(field->GetCueText()), expected.cue);
        Screenshot(*host, std::string("soui-translated-") + (expected.language[0] == L'E' ? "en" : "cn") + ".png");
    }
}

// A context must match exactly. 'greeting' exists in the unnamed context, yet asking for it under
// 'other' gives the source back: an unknown context does not fall back to the unnamed one.
TEST_F(TranslatorTest, TrGoesByContext)
{
    Install(L"EN");
    EXPECT_EQ(app->tr(L"greeting", L"form"), L"Hello");
    EXPECT_EQ(app->tr(L"greeting", L""), L"Hi (no context)");
    EXPECT_EQ(app->tr(L"greeting", L"other"), L"greeting");
    EXPECT_EQ(app->tr(L"never seen", L"form"), L"never seen");
    // Name, guid and font face are read from the language document; the face is that of the font
    // called 'default'.
    EXPECT_EQ(app->GetTranslator()->Installed()->name(), L"en");
    EXPECT_EQ(app->GetTranslator()->Installed()->guid(), L"{0A1B}");
    EXPECT_EQ(app->GetTranslator()->Installed()->defaultFontFace(), L"Noto Sans");
    // Null is a valid argument and takes the translator away again.
    app->SetTranslator(nullptr);
    EXPECT_EQ(app->tr(L"greeting", L"form"), L"greeting") << "no translator: the source";
}

TEST_F(TranslatorTest, ANonLanguageDocumentIsRefused)
{
    // The component is found with or without the .dll ending; Install uses the longer form.
    auto language = SComponent::CreateAs<STranslatorMgr>(L"translator")->CreateTranslator();
    SXmlDoc document;
    // Refusal has two stages. This text is well-formed XML, so the document loads and the
    // translator refuses it for lacking a language element. The texts further down already fail in
    // load_buffer.
    ASSERT_TRUE(document.load_buffer("<resource/>"));
    EXPECT_FALSE(language->Load(document.root()));
    EXPECT_FALSE(document.load_buffer("<language><context>"));
    // Found by fuzzing: a name cut inside a multi-byte character.
    EXPECT_FALSE(document.load_buffer("<language><context nam\xC8\xC8\xC8"));
    // 0xC8 opens a two-byte sequence and needs a byte from 0x80 to 0xBF after it, but another 0xC8
    // follows. The error names the encoding although the elements are also left open.
    EXPECT_EQ(document.error(), "not UTF-8");
    // A long run of opening brackets must end in a plain refusal, however deep the parser would
    // have to go.
    EXPECT_FALSE(document.load_buffer(std::string(300, '<') + "a"));
    EXPECT_EQ(SComponent::Create(L"no-such-component.dll"), nullptr);
}

} // namespace
