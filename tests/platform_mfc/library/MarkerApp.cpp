// A library with an application object, as the console's library has one: its
// load and unload hooks run InitInstance and ExitInstance, which leave a marker
// in the file named by CORVANE_MFC_MARKER.
#include "platform/mfc/WinApp.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Mark(const char* what)
{
    const char* path = std::getenv("CORVANE_MFC_MARKER");
    if (path == nullptr)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fputs(what, file);
        std::fclose(file);
    }
}

class CMarkerApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        Mark("init\n");
        return CWinApp::InitInstance();
    }
    int ExitInstance() override
    {
        Mark("exit\n");
        return CWinApp::ExitInstance();
    }
};

// Constructed before, and destroyed after, the default-priority hooks below.
__attribute__((init_priority(1000))) CMarkerApp theApp;

__attribute__((constructor)) void OnLibraryLoad() { theApp.InitInstance(); }

__attribute__((destructor)) void OnLibraryUnload() { theApp.ExitInstance(); }

} // namespace
