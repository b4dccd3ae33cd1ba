#pragma once
// The headless backend's engine: no rendering, the off-screen model kept. Its
// picture is one known colour, a paint update follows each load and resize;
// fired input, and the host's other calls, are recorded for tests, which also set
// the page's caret and cursor. Pages come from http(s) through libcurl on
// a worker of the view; the result goes back to the UI thread as a message to a
// hidden window of the view, and a 3xx answer is a new navigation through the
// same checks.
#include "platform/web/module/ViewPicture.h"
#include "platform/web/module/WebView.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class StandInView : public WebView {
public:
    StandInView();
    ~StandInView() override;

    void LoadUrl(const std::string& url) override;
    void LoadHtml(const std::string& html) override;
    void Resize(int width, int height) override;
    void Place(const RECT* rect) override;
    void SetFocus() override { Note("focus"); }
    void KillFocus() override { Note("killfocus"); }
    HDC ViewDC() override { return m_picture.Dc(); }
    bool FireMouse(unsigned message, int x, int y, unsigned flags) override;
    bool FireWheel(int x, int y, int delta, unsigned flags) override;
    bool FireKey(unsigned message, unsigned key, unsigned flags) override;
    wkeRect Caret() override { return m_caret; }
    int CursorType() override { return m_cursorType; }
    void SetDebugConfig(const std::string& name, const std::string& value) override;

    // The page's own doings (the test interface).
    void PageNavigate(const std::string& url, bool topFrame);
    const std::string& Fired();
    const std::string& Calls();
    void SetCaret(const wkeRect& caret) { m_caret = caret; }
    void SetCursorType(int type) { m_cursorType = type; }

    struct Fetched;
    static void RegisterClass();

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Start(const std::string& url);
    void Work();
    void Arrived(const Fetched& fetched);
    void Show(const std::string& url, const std::string& body);
    void Record(const std::string& line);
    void Note(const std::string& line);
    void Repaint(int width, int height);
    void DrainPosted();

    HWND m_messages = nullptr;
    ViewPicture m_picture;
    std::string m_fired;
    std::string m_firedCopy;
    std::string m_calls;
    std::string m_callsCopy;
    wkeRect m_caret{0, 0, 0, 0};
    int m_cursorType = 0;

    // Shared with the worker.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::string> m_job;
    uint64_t m_generation = 0;
    bool m_stop = false;
    std::thread m_worker;
};
