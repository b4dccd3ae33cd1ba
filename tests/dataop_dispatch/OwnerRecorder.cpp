/*
 * Turns the private window messages of the reply dispatch into lines of text that tests can
 * compare. The client posts to the window; a test pumps the queue on its own thread, Procedure
 * receives each message and hands it to Record, which formats it, frees its payload and appends
 * the line. Nothing is recorded unless someone pumps. Procedure is static and finds its object
 * through one global pointer, so only one recorder can be in use at a time.
 */
#include "OwnerRecorder.h"

#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

OwnerRecorder* g_recorder = nullptr;

// Tests compare this text literally, so the order of fields is part of their expectations. An
// empty field leaves two bars side by side: a close reply reads
// {Stage|Show|Main|Win2|-1|-1|-1|-1||}.
std::string Describe(const VsceneWindowReply& r)
{
    return FormatText("{%s|%s|%s|%s|%d|%d|%d|%d|%s|%s}", r.Wall.c_str(), r.Layout.c_str(), r.Screen.c_str(),
                      r.Window.c_str(), r.X, r.Y, r.Width, r.Height, r.Source.c_str(), r.Stacking.c_str());
}

std::string Describe(const WsceneWindowReply& r)
{
    return FormatText("{%s|%s|%d|%d|%d|%d|%s|%s}", r.Wall.c_str(), r.Window.c_str(), r.X, r.Y, r.Width, r.Height,
                      r.Source.c_str(), r.Stacking.c_str());
}

} // namespace

OwnerRecorder::OwnerRecorder()
{
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = L"DispatchOwner";
    RegisterClassEx(&windowClass);
    // Set before the window exists, so there is no moment when a private message could reach the
    // window and find no recorder.
    g_recorder = this;
    m_window = CreateWindowEx(0, L"DispatchOwner", L"owner", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

OwnerRecorder::~OwnerRecorder()
{
    // Whatever is still queued carries payloads that only the handler frees.
    PumpUntilIdle();
    // The pointer is cleared only after the window is gone, so messages handled during destruction
    // still find a live object.
    DestroyWindow(m_window);
    g_recorder = nullptr;
}

bool OwnerRecorder::PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The queue is drained before the condition and the deadline are looked at, so messages
        // already waiting count even with a time-out of 0.
        PumpUntilIdle();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool OwnerRecorder::PumpUntilMessage(const std::string& line, int timeoutMs)
{
    return PumpUntil(
        [&] {
            // The whole list is searched, so a matching line recorded before the call ends the
            // wait at once. Call Clear first to wait for a new one.
            for (const std::string& seen : m_messages) {
                if (seen == line)
                    return true;
            }
            return false;
        },
        timeoutMs);
}

LRESULT OwnerRecorder::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < WM_USER || g_recorder == nullptr)
        return DefWindowProc(window, message, wParam, lParam);
    // The callback runs before the message is recorded, so Messages() does not yet hold this line,
    // and the callback sees the state as it is while the close request is being handled.
    if (message == UM_CLOSE_ALL_WALL_WINDOWS && g_recorder->onCloseAll)
        g_recorder->onCloseAll();
    g_recorder->Record(message, wParam, lParam);
    return 0;
}

void OwnerRecorder::Record(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::string line;
    if (message == UM_VSCENE_EVENT) {
        // The message owns its record: the sender gave up the pointer, and this unique_ptr deletes
        // it when the branch ends. The cast has to match the type that was posted with this
        // message number.
        const std::unique_ptr<VsceneWindowReply> record(reinterpret_cast<VsceneWindowReply*>(lParam));
        line = FormatText("%u %lu ", message, static_cast<unsigned long>(wParam)) + Describe(*record);
    } else if (message == UM_WSCENE2_EVENT) {
        const std::unique_ptr<WsceneWindowReply> record(reinterpret_cast<WsceneWindowReply*>(lParam));
        line = FormatText("%u %lu ", message, static_cast<unsigned long>(wParam)) + Describe(*record);
    } else if (message == UM_DEVICE_DETAIL_REPLY) {
        const std::unique_ptr<std::vector<std::string>> names(reinterpret_cast<std::vector<std::string>*>(lParam));
        line = FormatText("%u", message);
        for (const std::string& name : *names)
            line += " " + name;
    } else if (message == UM_DEVICE_ONLINE_NOTIFY) {
        // Here the payload travels in wParam, and lParam holds the plain online state.
        const std::unique_ptr<std::string> name(reinterpret_cast<std::string*>(wParam));
        line = FormatText("%u %s %ld", message, name->c_str(), static_cast<long>(lParam));
    } else {
        line = FormatText("%u %lu %ld", message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
    }
    // Appended before the callback, so onMessage already finds its line in Messages().
    m_messages.push_back(line);
    if (onMessage)
        onMessage(line);
}
