// The environment-control dialog on the headless backend's stand-in engine,
// with the environment page served by the test control server.
#include "lumora/settings/EnvironmentDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/CodePage.h"
#include "platform/web/WebStandIn.h"
#include "platform/web/WkeLibrary.h"
#include "tests/peer/HttpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kAddress = "127.0.0.211";

std::string Page(const std::string& path) { return std::string("http://") + kAddress + path; }

HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

// The real dialog, noting each document it is shown.
class RecordingDlg : public CEnvironmentDlg {
public:
    void OnDocumentComplete(LPCWSTR url) override { documents.push_back(WideToUtf8Bytes(url)); }
    bool Showed(const std::string& url) const
    {
        return std::find(documents.begin(), documents.end(), url) != documents.end();
    }
    std::vector<std::string> documents;
};

// Steps run in turn while the dialog's modal loop idles: each waits for its
// condition, then acts. After the last one the loop ends unfinished, so DoModal
// answers -1 for a dialog that stayed open.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
};

void RunSteps(std::vector<Step> steps)
{
    // The list and the index of the next step live on the heap because the callback runs after
    // this function has returned, inside DoModal. The shared pointer keeps them for as long as the
    // callback exists.
    auto state = std::make_shared<std::pair<std::vector<Step>, size_t>>(std::move(steps), 0);
    // One limit of ten seconds, counted from here, covers the whole list, so a condition that
    // never comes true ends the loop instead of hanging the test.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Headless().SetModalScript({[](HWND) {},
                               [state, bound](HWND) {
                                   auto& [list, next] = *state;
                                   // At most one step runs per call. True keeps the loop going,
                                   // even after the last act, so the end of the list is only found
                                   // on a later call.
                                   if (next < list.size() && list[next].ready()) {
                                       list[next].act();
                                       ++next;
                                       return true;
                                   }
                                   return next < list.size() && std::chrono::steady_clock::now() < bound;
                               }});
}

const auto kAlways = [] { return true; };
const auto kNothing = [] {};

// The caller names the type through decltype of the header's declaration, so the cast takes its
// signature from there without the test linking to the function; the function itself is looked up
// by name in the opened library.
template <typename Function>
Function StandIn(const char* name)
{
    return reinterpret_cast<Function>(WkeLibrary::Instance().Find(name));
}

class EnvironmentDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(HeadlessBackend::Current(), nullptr);
        peer = std::make_unique<HttpPeer>(kAddress, PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_sample"));
        ASSERT_TRUE(peer->Start());
    }
    void TearDown() override
    {
        // The callbacks of a script hold references to a test's locals, which are gone by now, so
        // the script is dropped before anything else.
        Headless().SetModalScript({});
        peer.reset();
    }

    // Opens the environment page, then runs `more`.
    INT_PTR ShowPage(RecordingDlg& dialog, std::vector<Step> more)
    {
        const std::string page = Page("/environment.html");
        dialog.Address = Utf8BytesToWide(page);
        // The first step only waits, so that the steps in `more` act on a loaded page. Its capture
        // of the dialog by reference holds because DoModal returns before this function does.
        std::vector<Step> steps{{[&dialog, page] { return dialog.Showed(page); }, kNothing}};
        steps.insert(steps.end(), more.begin(), more.end());
        RunSteps(std::move(steps));
        return dialog.DoModal();
    }

    std::unique_ptr<HttpPeer> peer;
};

TEST_F(EnvironmentDlgTest, AnAddressWithTheConsoleSchemeEndsTheDialogAndIsNeverOpened)
{
    ASSERT_TRUE(WkeLibrary::Instance().Open());
    const auto navigate = StandIn<decltype(&corvaneWebStandInNavigate)>("corvaneWebStandInNavigate");
    ASSERT_NE(navigate, nullptr);
    // `from` picks the way in: "program" sets the dialog's Address, "page" navigates the top
    // document and "frame" navigates with the top flag off. `result` is DoModal's answer, where -1
    // means that the steps ran out with the dialog still open.
    struct Case {
        const char* from;
        std::string target;
        INT_PTR result;
        bool shown;
    };
    const std::string status = Page("/status.html");
    const std::vector<Case> cases = {
        {"program", "lumora://back", IDOK, false},
        {"program", "LUMORA://back", -1, false},
        {"program", status, -1, true},
        {"page", "lumora://back", IDOK, false},
        {"page", "LUMORA://back", -1, false},
        {"page", "http://127.0.0.211/lumora://x", IDOK, false},
        {"page", status, -1, true},
        {"frame", "lumora://back", IDOK, false},
        {"frame", "LUMORA://back", -1, false},
        {"frame", status, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.target);
        RecordingDlg dialog;
        INT_PTR result = 0;
        if (std::string(c.from) == "program") {
            dialog.Address = Utf8BytesToWide(c.target);
            // An address that must not be shown gives nothing to wait for, so the step waits for
            // about:blank, the page a showing starts from.
            RunSteps({{[&] { return c.shown ? dialog.Showed(c.target) : dialog.Showed("about:blank"); }, kNothing}});
            result = dialog.DoModal();
        } else {
            const bool top = std::string(c.from) == "page";
            result = ShowPage(dialog, {{kAlways, [&] { navigate(dialog.View(), c.target.c_str(), top); }},
                                       {[&] { return !c.shown || dialog.Showed(c.target); }, kNothing}});
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.Showed(c.target), c.shown);
    }
}

TEST_F(EnvironmentDlgTest, ClicksInsideTheButtonsEndTheDialogAndOtherClicksDoNot)
{
    ASSERT_TRUE(WkeLibrary::Instance().Open());
    const auto click = StandIn<decltype(&corvaneWebStandInClick)>("corvaneWebStandInClick");
    struct Case {
        std::vector<const char*> ids;
        INT_PTR result;
    };
    // A label's id ahead of its button's still gives the button's result, so the first id alone
    // does not decide. Ids of other elements, or none, leave the dialog open.
    const std::vector<Case> cases = {
        {{"ButtonOK"}, IDOK},
        {{"OkLabel", "ButtonOK"}, IDOK},
        {{"CancelLabel", "ButtonCancel"}, IDCANCEL},
        {{"Level", "Lights"}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.empty() ? "no id" : c.ids[0]);
        RecordingDlg dialog;
        EXPECT_EQ(ShowPage(dialog, {{kAlways,
                                     [&] { click(dialog.View(), c.ids.data(), static_cast<int>(c.ids.size())); }}}),
                  c.result);
    }
}

TEST_F(EnvironmentDlgTest, EnterAndBackspaceNeverReachThePageLettersDoAndHelpDoesNothing)
{
    ASSERT_TRUE(WkeLibrary::Instance().Open());
    const auto fired = StandIn<decltype(&corvaneWebStandInFired)>("corvaneWebStandInFired");
    RecordingDlg dialog;
    std::string record;
    // The record is read in a second step, on a later round of the loop, so that the keys and the
    // posted WM_HELP can be handled first.
    const INT_PTR result = ShowPage(dialog, {{kAlways,
                                              [&] {
                                                  Headless().KeyDown(VK_RETURN);
                                                  Headless().KeyDown(VK_BACK);
                                                  Headless().KeyDown('A');
                                                  Headless().Text(L"a");
                                                  Headless().KeyDown(0x70); // F1
                                                  PostMessage(dialog.m_hWnd, WM_HELP, 0, 0);
                                              }},
                                             {kAlways, [&] { record = fired(dialog.View()); }}});
    EXPECT_EQ(result, -1);
    // The line break in each pattern closes the number, so that "keydown 8" cannot be met by a
    // longer code such as 80.
    EXPECT_EQ(record.find("keydown 13\n"), std::string::npos) << record;
    EXPECT_EQ(record.find("keydown 8\n"), std::string::npos) << record;
    EXPECT_NE(record.find("keydown 65\n"), std::string::npos) << record;
    EXPECT_NE(record.find("char 97\n"), std::string::npos) << record;
}

TEST_F(EnvironmentDlgTest, TheSystemCloseCancelsAndTheViewsPictureFillsTheScreen)
{
    ASSERT_TRUE(WkeLibrary::Instance().Open());
    RecordingDlg dialog;
    long pixel = -1;
    RECT placed{};
    const INT_PTR result = ShowPage(dialog, {{kAlways,
                                              [&] {
                                                  // The window is painted at once and measured before
                                                  // the close is posted, because nothing is left to
                                                  // measure once DoModal has returned.
                                                  UpdateWindow(dialog.m_hWnd);
                                                  GetWindowRect(dialog.m_hWnd, &placed);
                                                  pixel = Headless().PixelAt(dialog.BrowserWindow(), 600, 400);
                                                  PostMessage(dialog.m_hWnd, WM_CLOSE, 0, 0);
                                              }}});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(pixel, static_cast<long>(kWebStandInColour));
    const SIZE desktop = Headless().DesktopSize();
    EXPECT_EQ(placed.right - placed.left, desktop.cx);
    EXPECT_EQ(placed.bottom - placed.top, desktop.cy);
}

TEST_F(EnvironmentDlgTest, EachShowingStartsFromTheResourcePageAndLoadsTheAddressAgain)
{
    ASSERT_TRUE(WkeLibrary::Instance().Open());
    RecordingDlg dialog;
    const std::string page = Page("/environment.html");
    // The same dialog object is shown twice. With the record cleared, an exact match of two
    // documents also rules out anything left over or loaded twice.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        dialog.documents.clear();
        EXPECT_EQ(ShowPage(dialog, {}), -1);
        EXPECT_EQ(dialog.documents, (std::vector<std::string>{"about:blank", page}));
    }
    EXPECT_EQ(dialog.Address, Utf8BytesToWide(page));
}

TEST_F(EnvironmentDlgTest, WithoutAnEngineTheDialogOpensEmptyAndTheSystemCloseCancels)
{
    EXPECT_FALSE(WkeLibrary::Instance().OpenFrom("/nonexistent/libcorvane_web.so"));
    RecordingDlg dialog;
    dialog.Address = Utf8BytesToWide(Page("/environment.html"));
    bool empty = false;
    // ShowPage is no use here: no document is reported, so its first step would wait out the ten
    // seconds. The state is noted inside the loop, while the window still exists.
    RunSteps({{kAlways, [&] {
                   empty = dialog.View() == nullptr && IsWindowVisible(dialog.m_hWnd);
                   PostMessage(dialog.m_hWnd, WM_CLOSE, 0, 0);
               }}});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(empty);
    EXPECT_TRUE(dialog.documents.empty());
}

} // namespace
