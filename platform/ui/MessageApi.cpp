// Posting, sending, the message loops and timers of the UI thread.
#include "platform/base/Sync.h"
#include "platform/ui/Backend.h"
#include "platform/ui/GestureTable.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PaintScheduler.h"
#include "platform/ui/TimerTable.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/WindowProcedures.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace {

MessageQueue& Queue() { return MessageQueue::Instance(); }

enum class Fetched { Message, Quit, Nothing };

// Input already turned into messages but not yet taken (a PeekMessage that did
// not remove it). Only the UI thread touches it.
std::deque<MSG>& ReadyInput()
{
    static std::deque<MSG>& ready = *new std::deque<MSG>();
    return ready;
}

// Two zero bounds mean no range; otherwise both ends count, so 0x100 to 0x109 accepts 0x109, while
// 0x100 to 0 accepts nothing. Messages for children of the filter window do not match.
bool Matches(const MSG& message, HWND filter, UINT filterMin, UINT filterMax)
{
    const bool anyMessage = filterMin == 0 && filterMax == 0;
    return (filter == nullptr || message.hwnd == filter) &&
           (anyMessage || (message.message >= filterMin && message.message <= filterMax));
}

// One look for work in Windows' order: sent calls, posted messages, input, the
// quit request, painting, then hover and timers.
Fetched Fetch(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    Queue().ClaimUiThread();
    // Senders on other threads stay blocked until their call has run, so the backlog goes first.
    // This holds even for a PeekMessage that removes nothing: window procedures can run inside a
    // fetch.
    while (Queue().RunOneSent()) {
    }
    Queue().Busy();
    PaintScheduler::Present();
    if (Queue().TakePosted(out, filter, filterMin, filterMax, remove))
        return Fetched::Message;

    auto& ready = ReadyInput();
    InputEvent event;
    // Events are translated one at a time, and none while a translated message still waits:
    // translating changes the router's input state, and going ahead would move it past the message
    // still to be handled. A waiting message that the filter rejects also holds back the input
    // behind it.
    while (ready.empty() && Queue().TakeInput(&event)) {
        MSG translated{};
        if (InputRouter::Instance().Translate(event, &translated)) {
            translated.time = static_cast<DWORD>(UiClock::Instance().Now());
            ready.push_back(translated);
        }
    }
    const auto it = std::find_if(ready.begin(), ready.end(),
                                 [&](const MSG& m) { return Matches(m, filter, filterMin, filterMax); });
    if (it != ready.end()) {
        *out = *it;
        if (remove)
            ready.erase(it);
        return Fetched::Message;
    }
    // Translating input may have posted (the end of a sizing loop does): it is ready now.
    if (Queue().TakePosted(out, filter, filterMin, filterMax, remove))
        return Fetched::Message;

    int exitCode = 0;
    // Quit comes up only after matching posted messages and input have run out, and it ignores the
    // filter. Without remove it stays pending for the next fetch.
    if (Queue().TakeQuit(&exitCode, remove)) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, POINT{0, 0}};
        return Fetched::Quit;
    }
    if (HWND paint = PaintScheduler::NextToPaint()) {
        const MSG message{paint, WM_PAINT, 0, 0, 0, POINT{0, 0}};
        if (Matches(message, filter, filterMin, filterMax)) {
            *out = message;
            return Fetched::Message;
        }
    }
    const ULONGLONG now = UiClock::Instance().Now();
    if (InputRouter::Instance().TakeHover(now, out))
        return Fetched::Message;
    if (TimerTable::Instance().TakeDue(now, out))
        return Fetched::Message;
    return Fetched::Nothing;
}

// How long the UI thread may sleep before a timer or hover falls due; none when
// nothing is scheduled or the clock only moves by hand.
std::optional<std::chrono::milliseconds> SleepLimit()
{
    std::optional<ULONGLONG> due = TimerTable::Instance().NextDue();
    const std::optional<ULONGLONG> hover = InputRouter::Instance().NextHoverDue();
    if (hover && (!due || *hover < *due))
        due = hover;
    if (!due)
        return std::nullopt;
    const ULONGLONG now = UiClock::Instance().Now();
    // The times are unsigned, so a due time already past must leave here: 90 - 100 below would
    // wrap to a huge wait. Zero tells the loops to fetch again without sleeping.
    if (*due <= now)
        return std::chrono::milliseconds(0);
    // Sleeping in real time brings a hand-moved clock no closer to the due time, so no limit is
    // given.
    if (UiClock::Instance().IsManual())
        return std::nullopt;
    return std::chrono::milliseconds(*due - now);
}

void Handle(MSG* message)
{
    if (PreTranslateChain(message))
        return;
    TranslateMessage(message);
    DispatchMessage(message);
}

// A modal window (or the desktop's message box, for none) takes the mouse from
// whatever window still holds it.
void CancelCaptureOutside(HWND modal)
{
    const HWND capture = InputRouter::Instance().Capture();
    // Capture held inside the modal window stays; with no modal window, any capture is cancelled.
    if (capture != nullptr && capture != modal && (modal == nullptr || !IsChild(modal, capture)))
        SendMessage(capture, WM_CANCELMODE, 0, 0);
}

} // namespace

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == nullptr || window == WindowTree::Desktop())
        return FALSE;
    // The check and the enqueue are one step against DestroyWindow: a post either
    // fails (the sender keeps its payload) or lands before the window's last
    // messages, where its owner can still free what it carries.
    std::lock_guard<std::recursive_mutex> lock(WindowTree::Instance().Mutex());
    const Window* target = WindowTree::Instance().Get(window);
    if (target == nullptr || target->destroying)
        return FALSE;
    // The queue's lock is taken while the tree's is held; code that needs both must keep this
    // order, or two threads can block each other.
    Queue().Post(MSG{window, message, wParam, lParam, static_cast<DWORD>(UiClock::Instance().Now()), POINT{0, 0}});
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window) || window == WindowTree::Desktop())
        return 0;
    if (Queue().IsUiThread())
        return CallProcedure(window, message, wParam, lParam);
    // The caller blocks until the UI thread next runs sent calls, so it must not hold a lock that
    // thread needs. The window can be destroyed in the meantime, hence the second IsWindow.
    return Queue().CallOnUiThread([=] { return IsWindow(window) ? CallProcedure(window, message, wParam, lParam) : 0; });
}

BOOL GetMessage(MSG* message, HWND window, UINT filterMin, UINT filterMax)
{
    if (message == nullptr)
        return -1;
    for (;;) {
        // The generation is read before looking for work, so anything that arrives after the look
        // has already changed it and Wait returns at once. Read after Fetch, such an arrival would
        // be slept through.
        const uint64_t generation = Queue().Generation();
        switch (Fetch(message, window, filterMin, filterMax, true)) {
        case Fetched::Message:
            return TRUE;
        case Fetched::Quit:
            return FALSE;
        case Fetched::Nothing:
            break;
        }
        const auto limit = SleepLimit();
        if (limit && limit->count() == 0)
            continue;
        Queue().Wait(generation, limit);
    }
}

DWORD GetQueueStatus(UINT flags)
{
    const bool sent = (flags & QS_SENDMESSAGE) != 0 && MessageQueue::Instance().HasSent();
    return sent ? static_cast<DWORD>(QS_SENDMESSAGE) << 16 : 0;
}

BOOL PeekMessage(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (message == nullptr)
        return FALSE;
    return Fetch(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) == Fetched::Nothing ? FALSE
                                                                                                            : TRUE;
}

BOOL TranslateMessage(const MSG* message)
{
    if (message == nullptr || message->message != WM_KEYDOWN)
        return FALSE;
    const UINT key = static_cast<UINT>(message->wParam);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    wchar_t character = 0;
    // Letter keys carry the capital's code: A is 65, kept under shift and otherwise turned into 65
    // - 65 + 97 = 97, 'a'. Shifted digits match no branch and give no character.
    if (key >= 'A' && key <= 'Z')
        character = static_cast<wchar_t>(shift ? key : key - 'A' + 'a');
    else if (key >= '0' && key <= '9' && !shift)
        character = static_cast<wchar_t>(key);
    else if (key == VK_SPACE || key == VK_RETURN || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE)
        character = static_cast<wchar_t>(key == VK_RETURN ? L'\r' : key);
    if (character == 0)
        return FALSE;
    // Fetch looks at posted messages before input, so an unfiltered loop handles this WM_CHAR
    // before it translates the next key.
    return PostMessage(message->hwnd, WM_CHAR, static_cast<WPARAM>(character), message->lParam);
}

LRESULT DispatchMessage(const MSG* message)
{
    if (message == nullptr)
        return 0;
    // A timer with a callback bypasses the window procedure. This comes before the window check
    // because SetTimer accepts a null window.
    if (message->message == WM_TIMER && message->lParam != 0) {
        reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    if (!IsWindow(message->hwnd))
        return 0;
    if (message->message == WM_PAINT)
        return PaintScheduler::DispatchPaint(*message);
    const LRESULT result = CallProcedure(message->hwnd, message->message, message->wParam, message->lParam);
    // The gesture information lives only as long as its message.
    if (message->message == WM_GESTURE)
        CloseGestureInfoHandle(reinterpret_cast<HGESTUREINFO>(message->lParam));
    return result;
}

void PostQuitMessage(int exitCode) { Queue().Quit(exitCode); }

BOOL IsUiThread() { return Queue().IsUiThread() ? TRUE : FALSE; }

int RunMessageLoop()
{
    MSG message{};
    // GetMessage returns -1 for a null pointer, so only values above zero continue. On quit, Fetch
    // has left the exit code in wParam.
    while (GetMessage(&message, nullptr, 0, 0) > 0)
        Handle(&message);
    return static_cast<int>(message.wParam);
}

// Returns true once done holds, false when a quit request or the backend ends the loop early. The
// condition is asked before each fetch and again after the idle call, which may itself have
// fulfilled it.
bool RunModalLoop(HWND window, const std::function<bool()>& done)
{
    CancelCaptureOutside(window);
    Backend::Get().ModalLoopStarted(window);
    while (!done()) {
        const uint64_t generation = Queue().Generation();
        MSG message{};
        const Fetched fetched = Fetch(&message, nullptr, 0, 0, true);
        if (fetched == Fetched::Quit) {
            // Fetching removed the quit request, so it is raised again; otherwise the loops
            // further out would keep running.
            Queue().Quit(static_cast<int>(message.wParam));
            return false;
        }
        if (fetched == Fetched::Message) {
            Handle(&message);
            continue;
        }
        if (!Backend::Get().ModalLoopIdle(window))
            return false;
        if (done())
            break;
        const auto limit = SleepLimit();
        if (limit && limit->count() == 0)
            continue;
        // With nothing scheduled the sleep is cut to 50 ms, so done and the idle call are still
        // asked when their outcome changes without waking the queue.
        Queue().Wait(generation, limit ? limit : std::optional<std::chrono::milliseconds>(std::chrono::milliseconds(50)));
    }
    return true;
}

// Lets the UI thread wait for a thread that may itself be blocked in SendMessage to it: the wait
// is cut into 2 ms slices, with sent calls run in between. Posted messages, input and timers stay
// queued.
DWORD WaitPumpingSent(HANDLE object, DWORD milliseconds)
{
    if (!Queue().IsUiThread())
        return WaitForSingleObject(object, milliseconds);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        while (Queue().RunOneSent()) {
        }
        const DWORD result = WaitForSingleObject(object, 2);
        if (result != WAIT_TIMEOUT)
            return result;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // The limit is checked only after a slice, so a limit of 0 can still wait about 2 ms.
        // Elapsed time is real time, as UiClock may move only by hand.
        if (milliseconds != INFINITE && waited.count() >= milliseconds)
            return WAIT_TIMEOUT;
    }
}

void PumpUntilIdle()
{
    for (;;) {
        MSG message{};
        const Fetched fetched = Fetch(&message, nullptr, 0, 0, true);
        if (fetched == Fetched::Quit) {
            Queue().Quit(static_cast<int>(message.wParam));
            break;
        }
        // Timers already due have run by now; later ones are not waited for.
        if (fetched == Fetched::Nothing)
            break;
        Handle(&message);
    }
    PaintScheduler::Present();
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback)
{
    if (window != nullptr && !IsWindow(window))
        return 0;
    const UINT_PTR result = TimerTable::Instance().Set(window, id, elapse, callback, UiClock::Instance().Now());
    // A sleeping UI thread worked out its limit before this timer existed; the wake makes it
    // compute a new one.
    Queue().Wake();
    return result;
}

BOOL KillTimer(HWND window, UINT_PTR id) { return TimerTable::Instance().Kill(window, id) ? TRUE : FALSE; }

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    const std::wstring body = text != nullptr ? text : L"";
    const std::wstring title = caption != nullptr ? caption : L"Error";
    // Before any thread runs windows there is nobody to hand the box to.
    if (Queue().IsUiThread() || !Queue().HasUiThread()) {
        CancelCaptureOutside(nullptr);
        return Backend::Get().ShowMessageBox(owner, body, title, type);
    }
    return static_cast<int>(
        Queue().CallOnUiThread([=] { return static_cast<LRESULT>(Backend::Get().ShowMessageBox(owner, body, title, type)); }));
}

UINT RegisterWindowMessageW(LPCWSTR name)
{
    if (name == nullptr || *name == 0)
        return 0;
    static std::mutex mutex;
    static std::map<std::wstring, UINT> registered;
    std::wstring key(name);
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towlower(c));
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = registered.find(key);
    if (found != registered.end())
        return found->second;
    constexpr UINT kFirst = 0xC000;
    constexpr UINT kLast = 0xFFFF;
    if (kFirst + registered.size() > kLast)
        return 0;
    // The number follows from the count, so the third distinct name gets 0xC002. Entries must
    // never be erased, or a number would be handed out twice.
    const UINT message = kFirst + static_cast<UINT>(registered.size());
    registered.emplace(std::move(key), message);
    return message;
}
