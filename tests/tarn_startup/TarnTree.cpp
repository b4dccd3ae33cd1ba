/*
 * Gives each test a private copy of the program's world, starts the application in it and drives
 * its windows with synthetic input. SetUp builds the folders and redirects HOME, the module folder
 * and the current folder; TearDown ends the application first and then puts these back. Between
 * them a test may write settings, call Start, and queue steps with Script before the click that
 * opens a modal dialog. The queue is shared with the headless backend's modal callback, which
 * takes one step from its front each time a dialog idles. Messages sent by the input helpers are
 * handled before the helper returns.
 */
#include "tarn_startup/TarnTree.h"

#include "lumora/foundation/SettingsDocument.h"
#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"
#include "platform/ui/UiClock.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// The address is used twice, as IP and as DevIp. Values are inserted without escaping, so a caller
// must not pass text containing "&" or "<" if the file is to stay valid.
std::string SettingsXml(const std::string& ip, const std::string& language, const std::string& password,
                        const std::string& reserve1)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Local>\n<IP>" + ip + "</IP>\n<ReserveIP1>" + reserve1 +
           "</ReserveIP1>\n<ReserveIP2></ReserveIP2>\n<ReserveIP3></ReserveIP3>\n<EnvIP>127.0.0.229</EnvIP>\n"
           "<Language>" + language + "</Language>\n<Psw>" + password + "</Psw>\n<TimeOut>3000</TimeOut>\n<Log>0</Log>\n"
           "<AdvCfg DevIp=\"" + ip + "\"><ZoneID>Lobby</ZoneID><ZonePwd>zone-secret</ZonePwd></AdvCfg>\n</Local>\n";
}

void TarnTree::SetUp()
{
    UiClock::Instance().SetManual(true, true);
    // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a string
    // literal.
    char pattern[] = "/tmp/corvane-tarn-XXXXXX";
    root = ::mkdtemp(pattern);
    bin = root / "bin";
    tarnFolder = root / "TARN";
    fs::create_directories(bin);
    fs::create_directories(root / "home");
    fs::create_directories(tarnFolder);
    fs::create_directories(root / "elsewhere");
    // A copy for each test lets one delete or change its resources without touching the source
    // folder or another test.
    fs::copy(fs::path(CORVANE_SOURCE_DIR) / "resources" / "uires", tarnFolder / "uires", fs::copy_options::recursive);
    fs::copy(fs::path(CORVANE_SOURCE_DIR) / "resources" / "xml", bin / "xml", fs::copy_options::recursive);
    WriteDefaultSettings(SettingsXml("127.0.0.220", "1", "admin"));
    // The old value is copied before setenv, which may invalidate the pointer getenv gave.
    // XDG_DOCUMENTS_DIR is cleared as well, so that a value from the user's session cannot lead
    // the documents folder out of this tree.
    if (const char* home = std::getenv("HOME"))
        m_previousHome = home;
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    // The test binary lies elsewhere; the override makes bin count as the program's folder, where
    // the default settings file is.
    SetModuleFolderOverride(Utf8BytesToWide(bin.string()));
    m_previousFolder = fs::current_path();
    fs::current_path(root / "elsewhere");
    Headless().SetDesktopSize({1920, 1080});
    Headless().SetModalScript({});
    Headless().SetMessageBoxScript({});
}

void TarnTree::TearDown()
{
    // Steps a test left over must not answer a dialog while the application shuts down. The
    // application then goes before the settings document and before its folders.
    Headless().SetModalScript({});
    ShutDown();
    CSettingsDocument::ReleaseInstance();
    // The process leaves the tree before the tree is removed.
    fs::current_path(m_previousFolder);
    SetModuleFolderOverride(L"");
    if (!m_previousHome.empty())
        ::setenv("HOME", m_previousHome.c_str(), 1);
    // With an error code remove_all does not throw, so a failed clean-up does not fail the test.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void TarnTree::WriteDefaultSettings(const std::string& xml) { std::ofstream(bin / "Corvane.xml") << xml; }

std::string TarnTree::SettingsFile() const { return (root / "home" / "Documents" / "Corvane" / "Corvane.xml").string(); }

std::string TarnTree::ReadSettings() const
{
    // Binary mode keeps each byte as it is, which the comparison of damaged files relies on. If
    // the file cannot be opened the result is an empty string.
    std::ifstream file(SettingsFile(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void TarnTree::WriteSettings(const std::string& xml) const
{
    // The settings folder does not exist before the first start, and ofstream would not create it.
    fs::create_directories(fs::path(SettingsFile()).parent_path());
    std::ofstream(SettingsFile(), std::ios::binary) << xml;
}

// The application stays in app whatever the result, so a test can still look at it after a failed
// start.
int TarnTree::Start()
{
    app = std::make_unique<CTarnApp>(nullptr);
    const int result = app->Start();
    PumpUntilIdle();
    return result;
}

void TarnTree::ShutDown()
{
    // Tests that shut down themselves reach this again in TearDown, when there is nothing left to
    // end.
    if (!app)
        return;
    app->ShutDown();
    app.reset();
    PumpUntilIdle();
}

void TarnTree::Script(std::vector<Step> steps)
{
    // Replaces whatever steps remain. The callback holds the same deque by shared pointer, so
    // ScriptDone sees each step it takes.
    m_steps->assign(steps.begin(), steps.end());
    auto pending = m_steps;
    Headless().SetModalScript({[](HWND) {},
                               [pending](HWND window) {
                                   // The window's user data is taken to be its SHostWnd, so this
                                   // works only for dialogs of that class.
                                   auto* dialog =
                                       reinterpret_cast<SOUI::SHostWnd*>(GetWindowLongPtr(window, GWLP_USERDATA));
                                   // An unscripted dialog ends the loop: the test fails, nothing hangs.
                                   if (dialog == nullptr || pending->empty())
                                       return false;
                                   // The step is taken off the queue before it runs. If it opens a
                                   // dialog of its own, that inner loop then finds the next step
                                   // at the front instead of this one again.
                                   const Step step = pending->front();
                                   pending->pop_front();
                                   step(*dialog);
                                   return true;
                               }});
}

// The text is recorded before the click, which may destroy the box. If no child has this id
// nothing is clicked, and the box stays open for the next step. The step captures this, so it must
// not outlive the fixture.
TarnTree::Step TarnTree::Answer(int id)
{
    return [this, id](SOUI::SHostWnd& box) {
        SOUI::SWindow* text = box.FindChildByName(L"msgtext");
        boxes.push_back(text != nullptr ? text->GetWindowText() : L"(no text)");
        if (SOUI::SWindow* button = box.FindChildByID(id))
            Click(button);
    };
}

TarnTree::Step TarnTree::TypePassword(const std::wstring& password)
{
    return [password](SOUI::SHostWnd& check) {
        SOUI::SWindow* edit = check.FindChildByName(L"edit_admin_pwd");
        // The assertion returns from the step alone; the dialog stays open, and its loop ends once
        // the script is empty.
        ASSERT_NE(edit, nullptr);
        Type(edit, password);
        Key(check.m_hWnd, VK_RETURN);
    };
}

POINT TarnTree::Center(SOUI::SWindow* control)
{
    // Halves are cut off: edges 0 and 101 give 50.
    const RECT rect = control->GetWindowRect();
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Input goes to the control's host at once, so a step's click or key is handled
// (a modal loop it opens included) before the step returns.
void TarnTree::Click(SOUI::SWindow* control)
{
    const HWND host = control->GetHostHwnd();
    const POINT point = Center(control);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    // The move comes first, as with a real mouse, so the host knows which control is under the
    // pointer before the button goes down.
    SendMessage(host, WM_MOUSEMOVE, 0, at);
    SendMessage(host, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // The press may already have closed the window; the release is then left out.
    if (::IsWindow(host))
        SendMessage(host, WM_LBUTTONUP, 0, at);
}

void TarnTree::Type(SOUI::SWindow* control, const std::wstring& text)
{
    // The click gives the control the focus, since the characters go to the host and not to the
    // control itself.
    Click(control);
    for (wchar_t character : text)
        SendMessage(control->GetHostHwnd(), WM_CHAR, character, 1);
}

void TarnTree::Key(HWND host, UINT key)
{
    SendMessage(host, WM_KEYDOWN, key, 1);
    // A key such as Enter can close the dialog on the way down, so the handle is tested again.
    if (::IsWindow(host))
        SendMessage(host, WM_KEYUP, key, 1);
}

void TarnTree::Screenshot(SOUI::SHostWnd& host, const std::string& name)
{
    EXPECT_TRUE(Headless().SaveWindowPng(host.m_hWnd, std::string(CORVANE_SCREENSHOT_DIR) + "/" + name));
}
