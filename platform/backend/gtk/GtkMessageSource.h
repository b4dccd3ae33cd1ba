#pragma once
// The UI thread's queue on GLib's default main context. Our own message loops
// sleep inside the context, so GDK input and drawing go on while they wait and
// any arrival from another thread wakes them at once. Inside loops that GTK runs
// itself (a GTK dialog, a drag), a GSource serves the queue in their place.
#include <glib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class GtkMessageSource {
public:
    // `betweenPasses` runs on the UI thread before the loop sleeps and after each
    // pass of the context: native changes that call window procedures wait for it.
    explicit GtkMessageSource(std::function<void()> betweenPasses);
    ~GtkMessageSource();
    GtkMessageSource(const GtkMessageSource&) = delete;
    GtkMessageSource& operator=(const GtkMessageSource&) = delete;

    void Sleep(uint64_t seenGeneration, std::optional<std::chrono::milliseconds> timeout);
    static void Wake();
    // Takes in native events already waiting without serving the queue, when the
    // queue has kept the UI thread from sleeping for a while.
    void CatchUp();
    // Runs `betweenPasses` when the queue has kept the UI thread from sleeping for
    // a while: an activated window is presented even while messages keep coming.
    void Busy();

private:
    struct Source {
        GSource base;
        GtkMessageSource* owner;
    };
    static gboolean Prepare(GSource* source, gint* timeout);
    static gboolean Check(GSource* source);
    static gboolean Dispatch(GSource* source, GSourceFunc, gpointer);
    // True while the queue has something for a loop that GTK runs.
    bool Ready(gint* timeout) const;
    bool InOwnPass() const;
    void BetweenPasses();

    std::function<void()> m_betweenPasses;
    GSource* m_source = nullptr;
    // The dispatch depth at which one of our loops passes through the context;
    // -1 when none does.
    int m_ownDepth = -1;
    uint64_t m_served = 0;
    std::chrono::steady_clock::time_point m_lastPass = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_lastBetween = std::chrono::steady_clock::now();
};
