/*
 * Builds page entries and drives a running Tarn the way a user would. SetUp starts the program and
 * keeps its windows, LogIn fills the shared page list and sends the message that builds the tabs,
 * and the lookups then find tabs and web views by child name. Clicks go through window messages,
 * followed by a pump, so queued work is done before a test checks anything. The page list outlives
 * the single test and is emptied in TearDown.
 */
#include "tarn_main/MainWindowFixture.h"

#include "platform/web/WebStandIn.h"
#include "platform/web/WkeLibrary.h"
#include "tarn/LoginDlg.h"
#include "tarn/SWkeWebkit.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnTabCtrl.h"
#include "tarn_support/FakeLumora.h"

PageEntry WebPage(int index, const std::string& name) { return PageEntry{index, PageTypeWeb, name, PageUrl(name)}; }

PageEntry LocalPage(int index, const std::string& name) { return PageEntry{index, PageTypeLocal, name, ""}; }

PageEntry PlaceholderPage(int index) { return PageEntry{index, PageTypePlaceholder, "Lumora", ""}; }

std::string PageUrl(const std::string& name) { return "http://127.0.0.50/" + name + ".html"; }

void MainWindowTest::SetUp()
{
    TarnTree::SetUp();
    // The settings have to be written before Start, so that Tarn comes up with kServer as its
    // address.
    WriteSettings(SettingsXml(kServer, "1", "admin"));
    ResetFakeLumora();
    ASSERT_EQ(Start(), 0);
    main = app->GetMainDlg();
    mainWnd = main->m_hWnd;
    ASSERT_NE(main->GetLoginDlg(), nullptr);
    loginWnd = main->GetLoginDlg()->m_hWnd;
}

void MainWindowTest::TearDown()
{
    TarnTree::TearDown();
    CreatePageList().clear();
}

// The result is the handler's own answer: the tests expect 0 for tabs built and 1 for a refused
// list.
LRESULT MainWindowTest::LogIn(const PageList& pages)
{
    CreatePageList() = pages;
    const LRESULT result = SendMessage(mainWnd, LoginDoneMessage, 0, 0);
    PumpUntilIdle();
    return result;
}

TarnTabCtrl* MainWindowTest::Tabs() const { return main->FindChildByName2<TarnTabCtrl>(L"tab_main"); }

// Goes by the page's index, not by its place in the list; null means that no such view exists.
SWkeWebkit* MainWindowTest::WebView(int index) const
{
    return main->FindChildByName2<SWkeWebkit>(L"wke_handle_" + std::to_wstring(index));
}

std::string ViewCalls(wkeWebView view)
{
    // The function is looked up by name in the loaded engine, with decltype supplying its type.
    // Without it the record reads as empty.
    const auto calls = reinterpret_cast<decltype(&corvaneWebStandInCalls)>(WkeLibrary::Instance().Find("corvaneWebStandInCalls"));
    return calls != nullptr ? calls(view) : "";
}

std::string ViewFired(wkeWebView view)
{
    const auto fired = reinterpret_cast<decltype(&corvaneWebStandInFired)>(WkeLibrary::Instance().Find("corvaneWebStandInFired"));
    return fired != nullptr ? fired(view) : "";
}

// A hit counts only at the start of a line and with a line end behind it: in "ab\nb\n" the line
// "b" is found at 1, after an 'a', and at 3, after a line end, which gives 1.
int CountLines(const std::string& text, const std::string& line)
{
    int count = 0;
    for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1)) {
        if (at == 0 || text[at - 1] == '\n')
            ++count;
    }
    return count;
}

std::string MainWindowTest::InitLine() const
{
    SOUI::SWindow* area = main->FindChildByName(L"lumora_handle");
    // The text matches no recorded call, so a missing area shows up as a failed comparison and not
    // as a crash.
    if (area == nullptr)
        return "(no lumora_handle)";
    const RECT rect = area->GetWindowRect();
    return "InitLumora " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
           std::to_string(rect.right) + " " + std::to_string(rect.bottom) + " 1";
}

void MainWindowTest::ClickTab(int position)
{
    RECT rect{};
    ASSERT_TRUE(Tabs()->GetItemRect(position, rect));
    // Aims at the middle of the tab: edges 0 to 100 and 20 to 60 give the point 50, 40.
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessage(mainWnd, WM_MOUSEMOVE, 0, at);
    SendMessage(mainWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(mainWnd, WM_LBUTTONUP, 0, at);
    PumpUntilIdle();
}

void MainWindowTest::OpenSettings()
{
    // The password has to be scripted before the click, because the prompt takes it while the
    // click is still being handled.
    Script({TypePassword(L"admin")});
    Click(main->FindChildByName(L"btn_set"));
    ASSERT_TRUE(ScriptDone());
    PumpUntilIdle();
}
