// The edits' clipboard is the desktop's: what they copy another program can paste,
// and what another program copies they can paste.
#include "platform/ui/controls/Clipboard.h"
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The clipboard belongs to the UI thread, which a shown window makes this one.
class GtkClipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = TestScene::Create(L"Corvane clipboard");
        ASSERT_TRUE(TestDesktop::PumpUntil([] {
            return TestDesktop::Run("xdotool search --onlyvisible --name '^Corvane clipboard$'").exitCode == 0;
        }));
    }
    void TearDown() override { DestroyWindow(m_window); }

    HWND m_window = nullptr;
};

TEST_F(GtkClipboard, CopiedTextReachesOtherPrograms)
{
    Clipboard::SetText(L"\x63A7\x5236\x53F0 zone 7");
    std::atomic<bool> finished{false};
    TestDesktop::Result paste;
    // The clipboard is served by this process's UI thread while xclip asks for it.
    std::thread reader([&] {
        paste = TestDesktop::Run("xclip -selection clipboard -o");
        finished = true;
    });
    TestDesktop::PumpUntil([&] { return finished.load(); }, 5000);
    reader.join();
    EXPECT_EQ(paste.exitCode, 0);
    EXPECT_EQ(paste.output, "\xE6\x8E\xA7\xE5\x88\xB6\xE5\x8F\xB0 zone 7");
}

TEST_F(GtkClipboard, TextCopiedElsewhereIsPasted)
{
    // xclip stays in the background to serve the selection until it is taken over.
    ASSERT_EQ(TestDesktop::Run("printf 'Stage \\345\\242\\231' | xclip -selection clipboard -loops 1 >/dev/null 2>&1 &").exitCode, 0);
    std::wstring pasted;
    TestDesktop::PumpUntil([&] {
        pasted = Clipboard::Text();
        return !pasted.empty();
    });
    EXPECT_EQ(pasted, L"Stage \x5899");
}

} // namespace
