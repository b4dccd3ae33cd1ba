// A shared library that asks for the desktop size while it is being loaded, as
// the console's library does before the program's main.
#include "platform/ui/WinUser.h"

int g_probeWidth = 0;
int g_probeHeight = 0;
int g_probeCaps = 0;

__attribute__((constructor)) static void AskAtLoad()
{
    g_probeWidth = GetSystemMetrics(SM_CXSCREEN);
    g_probeHeight = GetSystemMetrics(SM_CYSCREEN);
    g_probeCaps = GetDeviceCaps(nullptr, DESKTOPHORZRES);
}
