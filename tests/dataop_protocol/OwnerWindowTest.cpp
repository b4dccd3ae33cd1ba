// Messages to the owner window: posts arrive, and a receive thread that waits for the
// UI thread never keeps the client from stopping.
#include "LineClient.h"
#include "ProtocolTestSupport.h"

#include "peer/TextPeer.h"
#include "platform/ui/WinUser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr UINT kNote = WM_USER + 78;

std::atomic<int> g_asked{0};
WPARAM g_noteW = 0;
LPARAM g_noteL = 0;

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LineClient::kAskOwner)
        return ++g_asked;
    if (message == kNote) {
        g_noteW = wParam;
        g_noteL = lParam;
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

HWND MakeOwner()
{
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.lpszClassName = L"ProtocolOwner";
    RegisterClassEx(&windowClass);
    return CreateWindowEx(0, L"ProtocolOwner", L"owner", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TEST(OwnerWindow, PostReachesTheOwnerOnlyWhenThereIsOne)
{
    const HWND owner = MakeOwner();
    ASSERT_NE(owner, nullptr);
    LineClient client;
    EXPECT_EQ(client.PostToOwner(kNote, 1, 2), 0);
    client.OwnerWindow = owner;
    EXPECT_EQ(client.PostToOwner(kNote, 7, 9), 1);
    PumpUntilIdle();
    EXPECT_EQ(g_noteW, 7u);
    EXPECT_EQ(g_noteL, 9);
    DestroyWindow(owner);
    EXPECT_EQ(client.PostToOwner(kNote, 1, 2), 0);
}

TEST(OwnerWindow, StoppingNeverDeadlocksWithAReceiveThreadWaitingForTheUiThread)
{
    const HWND owner = MakeOwner();
    ASSERT_NE(owner, nullptr);
    TextPeer peer("127.0.0.37");
    ASSERT_TRUE(peer.Start());

    // Stopped on the UI thread: the wait serves the sent message.
    {
        LineClient client;
        client.SetTimings(FastTimings());
        client.OwnerWindow = owner;
        ASSERT_EQ(client.Connect("127.0.0.37", TextPeer::kPort), 1);
        ASSERT_TRUE(peer.WaitForOpenLinks(1, 1000));
        peer.SendRaw("send\n");
        // The send is under way once the UI thread has it waiting, not when the
        // receive thread starts it.
        ASSERT_TRUE(WaitUntil([&] { return (GetQueueStatus(QS_SENDMESSAGE) >> 16) != 0; }, 2000));
        client.StopThreads();
        EXPECT_EQ(g_asked, 1);
    }

    // Stopped from another thread while the UI thread handles nothing: the send gives up.
    {
        LineClient client;
        client.SetTimings(FastTimings());
        client.OwnerWindow = owner;
        ASSERT_EQ(client.Connect("127.0.0.37", TextPeer::kPort), 1);
        ASSERT_TRUE(peer.WaitForOpenLinks(1, 1000));
        peer.SendRaw("send\n");
        ASSERT_TRUE(WaitUntil([&] { return (GetQueueStatus(QS_SENDMESSAGE) >> 16) != 0; }, 2000));
        std::thread stopper([&] { client.StopThreads(); });
        stopper.join();
        EXPECT_EQ(client.Running, 0);
        EXPECT_EQ(g_asked, 1);
    }
    PumpUntilIdle();
    EXPECT_EQ(g_asked, 2) << "the abandoned send is still handled later";
    DestroyWindow(owner);
}
