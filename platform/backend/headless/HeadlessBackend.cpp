/*
 * Stands in for a desktop without showing anything: callers inject input, script the answers to
 * message boxes and modal loops, and read back what was raised, flashed or drawn. Injected input
 * goes into the message queue as InputEvent values, and AdvanceTime pumps the queue while it moves
 * the clock. Pixels come from the top-level window's surface, found through the window tree. One
 * mutex guards the settings, scripts and records; scripts are called with it released.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/base/Time.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TimerTable.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/WindowTree.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The constructor stores its instance here for Current; atomic, so that threads can read it
// without the backend's mutex.
std::atomic<HeadlessBackend*> g_current{nullptr};

void Add(const InputEvent& event) { MessageQueue::Instance().AddInput(event); }

InputEvent Mouse(InputEvent::Kind kind, POINT screen, bool right)
{
    InputEvent event;
    event.kind = kind;
    event.screen = screen;
    event.button = right ? InputEvent::Button::Right : InputEvent::Button::Left;
    return event;
}

// The part of a top-level surface that a window covers, and that surface.
struct WindowPixels {
    std::shared_ptr<Surface> surface;
    RECT area{};
};

// Finds the top-level surface and the window's rectangle in it under one hold of the tree's lock,
// so that the two agree. A 100x20 child whose origin is (30,40) gets {30, 40, 130, 60}. The shared
// pointer keeps the surface alive after the lock is gone. Fails for an unknown handle or when the
// top-level window has no surface.
bool Locate(HWND handle, WindowPixels* out)
{
    auto& tree = WindowTree::Instance();
    std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
    Window* window = tree.Get(handle);
    if (window == nullptr)
        return false;
    out->surface = tree.TopLevelOf(window)->surface;
    const POINT origin = tree.OriginInSurface(window);
    out->area = RECT{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
    return out->surface != nullptr;
}

} // namespace

HeadlessBackend::HeadlessBackend()
{
    if (const char* size = std::getenv("CORVANE_HEADLESS_DESKTOP")) {
        int width = 0;
        int height = 0;
        // Both numbers must be read and be positive: "1280x720" is taken, while "0x720" or "wide"
        // leaves m_desktop as it was.
        if (std::sscanf(size, "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
            m_desktop = SIZE{width, height};
        else
            std::fprintf(stderr, "corvane: CORVANE_HEADLESS_DESKTOP=%s is not WIDTHxHEIGHT; using 1920x1080\n", size);
    }
    g_current.store(this);
}

HeadlessBackend* HeadlessBackend::Current()
{
    // If this call constructs the headless backend, its constructor has filled g_current before
    // the load below. The result is null when none was constructed.
    Backend::Get();
    return g_current.load();
}

SIZE HeadlessBackend::DesktopSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_desktop;
}

void HeadlessBackend::SetDesktopSize(SIZE size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_desktop = size;
}

bool HeadlessBackend::Iconifies() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_windowManager;
}

void HeadlessBackend::SetWindowManager(bool runs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_windowManager = runs;
}

void HeadlessBackend::SetMessageBoxScript(MessageBoxScript script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messageBoxScript = std::move(script);
    // A new script starts a new record, so MessageBoxes then lists just the boxes shown since.
    m_messageBoxes.clear();
}

std::vector<HeadlessBackend::MessageBoxRecord> HeadlessBackend::MessageBoxes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messageBoxes;
}

void HeadlessBackend::RaiseTopLevel(HWND window)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_raised.push_back(window);
}

void HeadlessBackend::FlashTopLevel(HWND window, bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The off half of a flash is not recorded, so one on-and-off pair counts once.
    if (on)
        m_flashed.push_back(window);
}

// Gives a copy in call order, with repeats kept, which the caller can walk without the lock.
std::vector<HWND> HeadlessBackend::Raised() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_raised;
}

std::vector<HWND> HeadlessBackend::Flashed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_flashed;
}

void HeadlessBackend::SetModalScript(ModalScript script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modalScript = std::move(script);
}

void HeadlessBackend::ModalLoopStarted(HWND window)
{
    // The callback is copied under the lock and run after its release: m_mutex is not recursive,
    // so a callback that used this backend, say to read Raised, would otherwise deadlock.
    std::function<void(HWND)> started;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        started = m_modalScript.started;
    }
    if (started)
        started(window);
}

bool HeadlessBackend::ModalLoopIdle(HWND window)
{
    std::function<bool(HWND)> idle;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        idle = m_modalScript.idle;
    }
    // Without an idle callback the answer is true.
    return idle ? idle(window) : true;
}

int HeadlessBackend::ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)
{
    const MessageBoxRecord record{owner, text, caption, type};
    MessageBoxScript script;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before the script runs, so a script that asks for MessageBoxes finds its own
        // box there. With no script the box is answered with IDOK.
        m_messageBoxes.push_back(record);
        script = m_messageBoxScript;
    }
    return script ? script(record) : IDOK;
}

void HeadlessBackend::MouseMove(POINT screen) { Add(Mouse(InputEvent::Kind::MouseMove, screen, false)); }

void HeadlessBackend::MouseDown(POINT screen, bool right) { Add(Mouse(InputEvent::Kind::ButtonDown, screen, right)); }

void HeadlessBackend::MouseUp(POINT screen, bool right) { Add(Mouse(InputEvent::Kind::ButtonUp, screen, right)); }

void HeadlessBackend::Click(POINT screen)
{
    // The move comes first, so the pointer's arrival is queued ahead of the press.
    MouseMove(screen);
    MouseDown(screen);
    MouseUp(screen);
}

void HeadlessBackend::Wheel(POINT screen, int delta)
{
    InputEvent event = Mouse(InputEvent::Kind::Wheel, screen, false);
    event.wheelDelta = delta;
    Add(event);
}

void HeadlessBackend::KeyDown(UINT virtualKey)
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyDown;
    event.key = virtualKey;
    Add(event);
}

void HeadlessBackend::KeyUp(UINT virtualKey)
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyUp;
    event.key = virtualKey;
    Add(event);
}

// Adds one Char event per wchar_t, with no KeyDown or KeyUp around it.
void HeadlessBackend::Text(const std::wstring& text)
{
    for (wchar_t character : text) {
        InputEvent event;
        event.kind = InputEvent::Kind::Char;
        event.character = character;
        Add(event);
    }
}

void HeadlessBackend::Gesture(DWORD id, DWORD flags, POINT screen, ULONGLONG arguments)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Gesture;
    event.gesture.cbSize = sizeof(GESTUREINFO);
    event.gesture.dwID = id;
    event.gesture.dwFlags = flags;
    // The location holds 16-bit coordinates, so the point must lie within -32768 to 32767.
    event.gesture.ptsLocation = POINTS{static_cast<short>(screen.x), static_cast<short>(screen.y)};
    event.gesture.ullArguments = arguments;
    Add(event);
}

// Steps a manual clock from one due time to the next instead of jumping to the end, and pumps
// after each step, so that a timer that repeats is met again at its next time. With a 40 ms timer
// and an advance of 100 ms, the clock stops at 40, 80 and 100.
void HeadlessBackend::AdvanceTime(DWORD milliseconds)
{
    auto& clock = UiClock::Instance();
    if (!clock.IsManual()) {
        // Real time cannot be stepped: let it pass instead.
        Sleep(milliseconds);
        PumpUntilIdle();
        return;
    }
    const ULONGLONG end = clock.Now() + milliseconds;
    // Work already queued may set timers, so it runs before the first due time is read.
    PumpUntilIdle();
    for (;;) {
        std::optional<ULONGLONG> due = TimerTable::Instance().NextDue();
        const std::optional<ULONGLONG> hover = InputRouter::Instance().NextHoverDue();
        if (hover && (!due || *hover < *due))
            due = hover;
        const ULONGLONG now = clock.Now();
        // An overdue time is raised to now, which makes the step zero; the unsigned subtraction
        // below would wrap otherwise. A due time past the end is left for a later call.
        const ULONGLONG next = due && *due <= end ? std::max(*due, now) : end;
        clock.Advance(static_cast<DWORD>(next - now));
        PumpUntilIdle();
        if (next >= end)
            break;
    }
}

bool HeadlessBackend::SaveWindowPng(HWND window, const std::string& path) const
{
    WindowPixels pixels;
    if (!Locate(window, &pixels))
        return false;
    const int width = pixels.area.right - pixels.area.left;
    const int height = pixels.area.bottom - pixels.area.top;
    if (width <= 0 || height <= 0)
        return false;
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    {
        // The surface is locked just for the copying; the file is written after the release.
        std::lock_guard<std::mutex> lock(pixels.surface->Mutex());
        cairo_t* cr = cairo_create(copy);
        // The negative offset brings the window's corner to the copy's origin: with a left edge of
        // 30, surface column 30 lands in column 0.
        cairo_set_source_surface(cr, pixels.surface->Cairo(), -pixels.area.left, -pixels.area.top);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    const bool saved = cairo_surface_write_to_png(copy, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(copy);
    return saved;
}

// Returns the colour as 0xRRGGBB, or -1 when there is no such pixel. The two cannot be confused,
// since a masked colour is never negative.
long HeadlessBackend::PixelAt(HWND window, int x, int y) const
{
    WindowPixels pixels;
    if (!Locate(window, &pixels))
        return -1;
    const int sx = pixels.area.left + x;
    const int sy = pixels.area.top + y;
    std::lock_guard<std::mutex> lock(pixels.surface->Mutex());
    // The window may reach past its top-level surface, so the point is held against the surface's
    // size as well.
    if (x < 0 || y < 0 || sx >= pixels.area.right || sy >= pixels.area.bottom || sx >= pixels.surface->Width() ||
        sy >= pixels.surface->Height())
        return -1;
    cairo_surface_t* surface = pixels.surface->Cairo();
    // Cairo may still hold drawing back; the flush brings it into memory before the bytes are read
    // directly.
    cairo_surface_flush(surface);
    // Rows are a stride apart, which may be more than four bytes times the width.
    const uint8_t* row = cairo_image_surface_get_data(surface) + static_cast<size_t>(sy) * cairo_image_surface_get_stride(surface);
    uint32_t value = 0;
    std::memcpy(&value, row + sx * 4, 4);
    // The mask drops the top byte: 0xFF3366CC becomes 0x3366CC.
    return static_cast<long>(value & 0xFFFFFF);
}
