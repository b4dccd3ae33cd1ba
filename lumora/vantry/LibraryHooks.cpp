// The shared library's load and unload hooks. Tests link the same code as
// static libraries and run the start-up themselves, so the hooks exist only in
// the shared library.
#if CORVANE_VANTRY_SHARED
#include "lumora/dataop/KTNetClient.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"

extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* dso);
extern "C" void* __dso_handle;

namespace {

// At process exit or unload the library's threads are still running: they are
// stopped and joined before ExitInstance frees what they use.
void OnLibraryUnload(void*)
{
    // The main window first: it stops its tiles' previews and joins its threads.
    UninitLumora();
    CLWNetClient::ReleaseInstance();
    if (CKTNetClient* binary = CKTNetClient::ExistingInstance())
        binary->StopThreads();
    theApp.ExitInstance();
}

__attribute__((constructor)) void OnLibraryLoad()
{
    theApp.InitInstance();
    // Exit handlers run in the reverse order of their registration, so this one,
    // registered after theApp was constructed, runs while theApp is still whole;
    // the order of destructor functions against static destructors is not fixed.
    __cxa_atexit(&OnLibraryUnload, nullptr, &__dso_handle);
}

} // namespace
#endif
