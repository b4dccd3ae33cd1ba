#include "platform/ui/Backend.h"

#include "platform/backend/gtk/GtkBackend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/FontSetup.h"
#include "platform/ui/MessageQueue.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

Backend& Backend::Get()
{
    // The desktop backend lends the queue its way of sleeping, so the queue is made
    // first. Neither is ever destroyed: a library's exit handler may still close its
    // windows after the process-wide objects made later have gone.
    MessageQueue::Instance();
    static Backend* backend = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        // Fonts are set up before pango is first used by anyone.
        FontSetup::Ensure();
        const char* variable = std::getenv("CORVANE_BACKEND");
        const std::string chosen = variable != nullptr ? variable : "";
        const char* display = std::getenv("DISPLAY");
        const bool hasDisplay = display != nullptr && *display != '\0';
        if (chosen == "headless" || (chosen.empty() && !hasDisplay)) {
            backend = new HeadlessBackend();
        } else if (chosen == "gtk" || chosen.empty()) {
            backend = GtkBackend::Open().release();
        } else {
            std::fprintf(stderr, "corvane: CORVANE_BACKEND=%s is not a backend; use headless or gtk\n", chosen.c_str());
            std::exit(GtkBackend::kUnavailableExitCode);
        }
    });
    return *backend;
}

void Backend::SetClipboardText(const std::wstring& text)
{
    std::lock_guard<std::mutex> lock(m_clipboardMutex);
    m_clipboardText = text;
}

std::wstring Backend::ClipboardText()
{
    std::lock_guard<std::mutex> lock(m_clipboardMutex);
    return m_clipboardText;
}
