#pragma once
// The web engine module bound by name at run time, as the program finds it: the
// first user opens it (loads libcorvane_web.so, binds every name, starts the
// engine) once per process, and `Shutdown` ends it. A missing module or name
// leaves the engine unusable, and then every call answers null, false or 0, so
// nothing ever calls through a missing name.
#include "platform/web/Wke.h"

#include <functional>
#include <mutex>
#include <string>

class WkeLibrary {
    template <typename Function>
    struct Fallback;
    template <typename Result, typename... Arguments>
    struct Fallback<Result (*)(Arguments...)> {
        static Result Call(Arguments...) { return Result(); }
    };

public:
    static WkeLibrary& Instance();

    // Told once for each name the module lacks (every name when there is no module).
    using MissingName = std::function<void(const char* name)>;
    // The module beside the program, else the build tree's. Only the first call of
    // the process loads; later ones answer what it found and report nothing.
    bool Open(const MissingName& missing = {});
    bool OpenFrom(const std::string& path, const MissingName& missing = {});
    bool Usable() const;
    // Ends the engine; every call answers its empty result afterwards.
    void Shutdown();
    // A name the module exports beyond the bound ones, or null.
    void* Find(const char* name) const;

#define CORVANE_WKE_MEMBER(name, result, arguments) decltype(&::name) name = &Fallback<decltype(&::name)>::Call;
    CORVANE_WKE_FUNCTIONS(CORVANE_WKE_MEMBER)
#undef CORVANE_WKE_MEMBER

private:
    void UseFallbacks();

    mutable std::mutex m_mutex;
    bool m_opened = false;
    bool m_usable = false;
    void* m_module = nullptr;
};
