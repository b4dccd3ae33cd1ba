// The shared library's load and unload hooks. Tests link the same code as
// static libraries and run the start-up themselves, so the hooks exist only in
// the shared library.
#if CORVANE_VANTRY_SHARED
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/VantryApp.h"

namespace {

__attribute__((constructor)) void OnLibraryLoad()
{
    theApp.InitInstance();
}

// At process exit the library's threads are still running: they are stopped
// and joined before ExitInstance frees what they use. Runs before theApp itself
// is destroyed: default-priority unload hooks come before the library's static
// destructors.
__attribute__((destructor)) void OnLibraryUnload()
{
    CLWNetClient::ReleaseInstance();
    theApp.ExitInstance();
}

} // namespace
#endif
