// The keyboard at a window of another program, which that program may destroy at any
// moment: asking where the keyboard is must never end this program.
#include "platform/backend/gtk/ManagerState.h"
#include "platform_gtk/TestScene.h"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(GtkForeignFocus, AKeyboardOnAWindowItsOwnerDestroysMeanwhileIsElsewhereAndNeverEndsTheProgram)
{
    // Opens the desktop backend, and so GDK, as a program does.
    HWND scene = TestScene::Create(L"Corvane scene");
    GdkWindowAttr attributes{};
    attributes.width = 40;
    attributes.height = 40;
    attributes.wclass = GDK_INPUT_OUTPUT;
    attributes.window_type = GDK_WINDOW_TOPLEVEL;
    GdkWindow* ours = gdk_window_new(nullptr, &attributes, 0);
    ASSERT_NE(ours, nullptr);

    // Another program: it gives the keyboard to a fresh window of its own and destroys
    // it again, as fast as the X server lets it, so that the window our question is
    // about is often gone by the time we ask about its parent.
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread other([&] {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        while (!stop.load()) {
            const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
            XMapWindow(display, window);
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            XSync(display, False);
            XDestroyWindow(display, window);
            XSync(display, False);
            rounds.fetch_add(1);
        }
        XCloseDisplay(display);
    });

    int elsewhere = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end)
        elsewhere += ManagerState::FocusIsElsewhere(ours) ? 1 : 0;
    stop.store(true);
    other.join();

    EXPECT_GT(rounds.load(), 0) << "the other program never ran";
    EXPECT_GT(elsewhere, 0) << "the other program's keyboard was never seen as elsewhere";
    gdk_window_destroy(ours);
    DestroyWindow(scene);
}
