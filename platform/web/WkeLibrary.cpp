/*
 * Loads the engine module once and points each listed name either at the module's function or at a
 * fallback. Binding is all or nothing: one absent name sends the whole table to the fallbacks.
 * Open picks the path, OpenFrom binds and starts the engine, and Shutdown stops it and restores
 * the fallbacks.
 */
#include "platform/web/WkeLibrary.h"

#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"

#include <cstdio>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr const char* kModuleName = "libcorvane_web.so";

} // namespace

WkeLibrary& WkeLibrary::Instance()
{
    static WkeLibrary library;
    return library;
}

bool WkeLibrary::Open(const MissingName& missing)
{
    std::string path = WideToUtf8Bytes(GetModuleFileFolder()) + "/" + kModuleName;
    if (::access(path.c_str(), F_OK) != 0)
        path = CORVANE_WEB_MODULE_BUILT;
    return OpenFrom(path, missing);
}

bool WkeLibrary::OpenFrom(const std::string& path, const MissingName& missing)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Later calls get the present state; their path is ignored and `missing` is not called.
    if (m_opened)
        return m_usable;
    m_opened = true;
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the module's names out of other libraries' lookups.
    m_module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_module == nullptr)
        std::fprintf(stderr, "corvane: web engine module %s not loaded: %s\n", path.c_str(), ::dlerror());
    bool complete = true;
    std::vector<const char*> lacking;
// The plain name is the pointer being set, and ::name is the global declaration that supplies its
// type. With no module loaded, every name counts as lacking.
#define CORVANE_WKE_BIND(name, result, arguments)                                                                   \
    if (void* found = m_module != nullptr ? ::dlsym(m_module, #name) : nullptr)                                     \
        name = reinterpret_cast<decltype(&::name)>(found);                                                          \
    else {                                                                                                          \
        complete = false;                                                                                           \
        lacking.push_back(#name);                                                                                   \
    }
    CORVANE_WKE_FUNCTIONS(CORVANE_WKE_BIND)
#undef CORVANE_WKE_BIND
    for (const char* name : lacking)
        std::fprintf(stderr, "corvane: web engine name %s not found\n", name);
    if (!complete)
        UseFallbacks();
    m_usable = complete;
    lock.unlock();
    // The engine starts outside the lock: it may pump the UI thread's queue.
    if (complete)
        wkeInitializeEx(nullptr);
    if (missing)
        for (const char* name : lacking)
            missing(name);
    return complete;
}

bool WkeLibrary::Usable() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_usable;
}

void WkeLibrary::Shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_usable)
            return;
        // Cleared under the lock, so a second call returns early. m_opened stays set, so the
        // engine is not started again.
        m_usable = false;
    }
    // Must come before the fallbacks, which replace this pointer too.
    wkeShutdown();
    UseFallbacks();
}

void* WkeLibrary::Find(const char* name) const
{
    // Needs just a loaded module, so it also works when binding was incomplete or after Shutdown.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_module != nullptr ? ::dlsym(m_module, name) : nullptr;
}

void WkeLibrary::UseFallbacks()
{
#define CORVANE_WKE_RESET(name, result, arguments) name = &Fallback<decltype(&::name)>::Call;
    CORVANE_WKE_FUNCTIONS(CORVANE_WKE_RESET)
#undef CORVANE_WKE_RESET
}
