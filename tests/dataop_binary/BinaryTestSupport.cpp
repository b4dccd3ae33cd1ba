/*
 * Gives the tests a hidden window that keeps copies of the messages posted to it. CreateWindowEx
 * enters the window procedure before the constructor has a handle, so the object under
 * construction is passed through a static pointer and then found by handle in a static map. Pump
 * delivers queued messages to the procedure, which records them, gives the hook its turn and
 * releases heap payloads. The map, the pointer and the message list have no lock, so a window
 * belongs to the one thread that creates, pumps and reads it.
 */
#include "BinaryTestSupport.h"

#include "lumora/dataop/KTMessages.h"
#include "lumora/dataop/KTStatusChangeNotice.h"
#include "platform/base/Folders.h"
#include "platform/base/Time.h"

#include <map>
#include <memory>

namespace {

constexpr wchar_t kClassName[] = L"KTTestOwner";

std::map<HWND, RecordingWindow*>& Windows()
{
    static std::map<HWND, RecordingWindow*> windows;
    return windows;
}

RecordingWindow*& Creating()
{
    static RecordingWindow* creating = nullptr;
    return creating;
}

} // namespace

RecordingWindow::RecordingWindow(CKTEncoderTileHook* hook) : m_hook(hook)
{
    // A window class name can be registered once per process, so the static initializer runs for
    // the first window and later ones reuse the class.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{sizeof(WNDCLASSEXW), 0, &RecordingWindow::Procedure, 0, 0, nullptr, nullptr,
                                nullptr, nullptr, nullptr, kClassName, nullptr};
        return RegisterClassEx(&windowClass) != 0;
    }();
    (void)registered;
    Creating() = this;
    m_window = CreateWindowEx(0, kClassName, L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Creating() = nullptr;
}

RecordingWindow::~RecordingWindow()
{
    // WM_NCDESTROY arrives inside this call and removes the map entry, so the pump below cannot
    // reach this object through a late message.
    DestroyWindow(m_window);
    // Payloads still queued for the dead window are dropped by the queue, not freed.
    Pump();
}

LRESULT RecordingWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The entry must exist before the lookup below, so that messages sent during creation already
    // find their object.
    if (message == WM_NCCREATE && Creating() != nullptr)
        Windows()[window] = Creating();
    const auto found = Windows().find(window);
    if (message == WM_NCDESTROY && found != Windows().end()) {
        Windows().erase(found);
        return DefWindowProc(window, message, wParam, lParam);
    }
    if (message >= WM_USER && found != Windows().end()) {
        RecordingWindow* self = found->second;
        LRESULT result = 0;
        // The hook frees the database address itself, so it is recorded first.
        self->Record(message, wParam, message == UM_BIN_DATABASE_URL ? 0 : lParam);
        // Record was given 0 for this message, so the stored lParam is 0 even when an address
        // came; the text shows what arrived.
        if (message == UM_BIN_DATABASE_URL && lParam != 0)
            self->m_messages.back().text = *reinterpret_cast<std::string*>(lParam);
        if (self->m_hook != nullptr && self->m_hook->HandleMessage(message, wParam, lParam, result))
            return result;
        // Reached when no hook took the message, which leaves the string for the window to free.
        if (message == UM_BIN_DATABASE_URL)
            delete reinterpret_cast<std::string*>(lParam);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Takes ownership of the payload: the unique_ptr frees it once its content is copied. The kept
// lParam of such a message can then be compared with 0 but not followed.
void RecordingWindow::Record(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostedMessage posted{message, wParam, lParam, {}, {}, {}};
    if (lParam != 0) {
        if (message == UM_BIN_TABLE_DOWNLOAD_REPLY) {
            const std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
            posted.text = *text;
        } else if (message == UM_BIN_REPLY_2801 || message == UM_BIN_REPLY_2803) {
            const std::unique_ptr<KTNoticeRecord> notice(reinterpret_cast<KTNoticeRecord*>(lParam));
            posted.notice = *notice;
        } else if (message == UM_BIN_STATUS_CHANGE_NOTICE) {
            const std::unique_ptr<KTStatusChangeNotice> notice(reinterpret_cast<KTStatusChangeNotice*>(lParam));
            posted.body = notice->Body;
        }
    }
    m_messages.push_back(std::move(posted));
}

void RecordingWindow::Pump()
{
    MSG message;
    // The null window handle takes messages for every window of the calling thread, and the loop
    // ends when the queue is empty.
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
}

// Looks through the whole record, so a message that was handled before the call satisfies the wait
// at once.
bool RecordingWindow::WaitFor(UINT message, int timeoutMs)
{
    return WaitUntil(
        [&] {
            Pump();
            return !MessagesOf(message).empty();
        },
        timeoutMs);
}

std::vector<PostedMessage> RecordingWindow::MessagesOf(UINT message) const
{
    std::vector<PostedMessage> found;
    for (const PostedMessage& posted : m_messages) {
        if (posted.message == message)
            found.push_back(posted);
    }
    return found;
}

void UseInstallationSettings()
{
    SetModuleFolderOverride(CORVANE_SOURCE_DIR L"/resources");
}
