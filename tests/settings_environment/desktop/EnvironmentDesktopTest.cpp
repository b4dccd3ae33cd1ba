// The environment dialog on the X display with WebKitGTK: full screen with the
// peer's page, clicks, the console scheme, the page's keys and a second showing.
#include "lumora/settings/EnvironmentDlg.h"
#include "platform/base/CodePage.h"
#include "platform/web/WkeLibrary.h"
#include "platform_gtk/TestDesktop.h"
#include "tests/peer/HttpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kAddress = "127.0.0.213";
constexpr uint32_t kPageBackground = 0x20304A;

std::string Page(const std::string& path) { return std::string("http://") + kAddress + path; }

// The real dialog, noting its documents and the page's titles; a worker reads them.
class WatchedDlg : public CEnvironmentDlg {
public:
    BOOL OnInitDialog() override
    {
        // The base call comes first because the title callback is attached to View(). The callback
        // captures nothing, so the dialog travels as the user argument.
        const BOOL result = CEnvironmentDlg::OnInitDialog();
        WkeLibrary::Instance().wkeOnTitleChanged(
            View(),
            [](wkeWebView, void* self, const wkeString title) {
                auto* dialog = static_cast<WatchedDlg*>(self);
                std::lock_guard<std::mutex> lock(dialog->m_mutex);
                dialog->m_titles.push_back(WideToUtf8Bytes(WkeLibrary::Instance().wkeToStringW(title)));
            },
            this);
        return result;
    }
    void OnDocumentComplete(LPCWSTR url) override
    {
        // The script is taken out under the lock but started after it is released, since the
        // worker takes the same mutex to read titles and documents.
        std::function<void()> start;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_documents.push_back(WideToUtf8Bytes(url));
            if (m_documents.back() == m_startOn && m_script) {
                start = std::move(m_script);
                // Emptied by hand because a moved-from std::function may still hold something. A
                // second report of the same document must not start another thread, as assigning
                // over a joinable std::thread ends the program.
                m_script = nullptr;
            }
        }
        // The script drives the desktop from a thread of its own while the dialog's loop runs.
        if (start)
            m_worker = std::thread(std::move(start));
    }
    // Runs `script` on a worker once `document` is shown.
    void OnShown(const std::string& document, std::function<void()> script)
    {
        // Set without the lock, so this belongs before Show, while no worker is running.
        m_startOn = document;
        m_script = std::move(script);
    }
    INT_PTR Show()
    {
        const INT_PTR result = DoModal();
        // The worker is joined before the result is returned, so the locals its script refers to
        // are still alive, its findings can be read afterwards and m_worker is free for the next
        // showing. A dialog without a script has nothing to join.
        if (m_worker.joinable())
            m_worker.join();
        return result;
    }
    std::vector<std::string> Documents()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_documents;
    }
    std::string Title()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_titles.empty() ? std::string() : m_titles.back();
    }
    // Waits (on the worker) until the page's title is `title`.
    bool WaitForTitle(const std::string& title)
    {
        // Polls up to 200 times with 0.05 seconds between looks, about ten seconds in all, and
        // compares the newest title only.
        for (int look = 0; look < 200; ++look) {
            if (Title() == title)
                return true;
            TestDesktop::Run("sleep 0.05");
        }
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_documents;
    std::vector<std::string> m_titles;
    std::string m_startOn;
    std::function<void()> m_script;
    std::thread m_worker;
};

void Xdotool(const std::string& arguments) { TestDesktop::Run("LC_ALL=C.UTF-8 xdotool " + arguments); }

// Only builds the arguments, so further xdotool actions can be appended to the same call, as the
// key test does.
std::string Click(int x, int y) { return "mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"; }

bool ShownAnywhere(const std::vector<std::string>& documents, const std::string& part)
{
    return std::any_of(documents.begin(), documents.end(),
                       [&](const std::string& d) { return d.find(part) != std::string::npos; });
}

class EnvironmentDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        peer = std::make_unique<HttpPeer>(kAddress, PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_sample"));
        ASSERT_TRUE(peer->Start());
        ASSERT_TRUE(WkeLibrary::Instance().Open());
    }
    void TearDown() override { peer.reset(); }

    std::unique_ptr<HttpPeer> peer;
};

TEST_F(EnvironmentDesktopTest, FullScreenTheButtonsEndItAsOkAndCancel)
{
    // The page's buttons hold a label each; a click on the label counts.
    struct Case {
        int x;
        int y;
        INT_PTR result;
    };
    const Case cases[] = {{45, 125, IDOK}, {225, 125, IDCANCEL}};
    bool saved = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        WatchedDlg dialog;
        dialog.Address = Utf8BytesToWide(Page("/environment.html"));
        dialog.OnShown(Page("/environment.html"), [&, c] {
            ASSERT_TRUE(dialog.WaitForTitle("Environment"));
            // The picture is taken in the first case, and again in the second only if that failed.
            // Up to 100 looks with 0.05 seconds between them, about five seconds, wait for the
            // page's background at one pixel, because a title can be set before the page is
            // painted.
            if (!saved) {
                for (int look = 0; look < 100; ++look) {
                    const auto pixels = TestDesktop::Grab(RECT{600, 600, 601, 601});
                    if (!pixels.rgb.empty() && pixels.rgb[0] == kPageBackground)
                        break;
                    TestDesktop::Run("sleep 0.05");
                }
                saved = TestDesktop::Run("import -window root png:" + std::string(CORVANE_SCREENSHOT_DIR) +
                                         "/environment-dialog.png")
                            .exitCode == 0;
            }
            Xdotool(Click(c.x, c.y));
        });
        EXPECT_EQ(dialog.Show(), c.result);
        EXPECT_TRUE(saved);
    }
}

TEST_F(EnvironmentDesktopTest, ALinkAndAFrameGoingToTheConsoleSchemeEndItAsOkAndAreNeverLoaded)
{
    {
        WatchedDlg dialog;
        dialog.Address = Utf8BytesToWide(Page("/environment.html"));
        dialog.OnShown(Page("/environment.html"), [&] {
            ASSERT_TRUE(dialog.WaitForTitle("Environment"));
            Xdotool(Click(30, 268));
        });
        EXPECT_EQ(dialog.Show(), IDOK);
        // The page addresses do not contain the word, so a match anywhere would betray a loaded
        // console address.
        EXPECT_FALSE(ShownAnywhere(dialog.Documents(), "lumora"));
    }
    {
        WatchedDlg dialog;
        dialog.Address = Utf8BytesToWide(Page("/environment-frame.html"));
        // No script is given: the page sends its frame to the console scheme by itself, so the
        // dialog must end without a click.
        EXPECT_EQ(dialog.Show(), IDOK);
        EXPECT_FALSE(ShownAnywhere(dialog.Documents(), "lumora"));
    }
}

TEST_F(EnvironmentDesktopTest, EnterAndBackspaceDoNothingLettersReachTheFieldAndEachShowingStartsAgain)
{
    const std::string page = Page("/environment.html");
    WatchedDlg dialog;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        dialog.Address = Utf8BytesToWide(page);
        // A showing uses its script up, so it is set again for the next one.
        dialog.OnShown(page, [&] {
            ASSERT_TRUE(dialog.WaitForTitle("Environment"));
            Xdotool(Click(200, 215) + " key End type 7");
            ASSERT_TRUE(dialog.WaitForTitle("Level 507"));
            // The title follows the field: 50 with a 7 at its end gives Level 507. Had BackSpace
            // reached the field it would have removed the 7, and the 8 would give Level 508
            // instead of Level 5078.
            Xdotool("key Return BackSpace type 8");
            EXPECT_TRUE(dialog.WaitForTitle("Level 5078"));
            PostMessage(dialog.m_hWnd, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(dialog.Show(), IDCANCEL);
        // No submit and no way back: each showing shows the environment page once,
        // and the field starts from its first value again.
        EXPECT_EQ(dialog.Documents(), std::vector<std::string>(showing + 1, page));
    }
}

} // namespace
