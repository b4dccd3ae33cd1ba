#include "platform/ui/Backend.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/FontSetup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

Backend& Backend::Get()
{
    static std::unique_ptr<Backend> backend;
    static std::once_flag once;
    std::call_once(once, [] {
        // Fonts are set up before pango is first used by anyone.
        FontSetup::Ensure();
        const char* chosen = std::getenv("CORVANE_BACKEND");
        if (chosen != nullptr && std::strcmp(chosen, "headless") != 0)
            std::fprintf(stderr, "corvane: backend \"%s\" is not available; using headless\n", chosen);
        backend = std::make_unique<HeadlessBackend>();
    });
    return *backend;
}
