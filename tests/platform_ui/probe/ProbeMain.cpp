// Prints what the probe library saw when it was loaded.
#include <cstdio>

extern int g_probeWidth;
extern int g_probeHeight;
extern int g_probeCaps;

int main()
{
    std::printf("%dx%d %d\n", g_probeWidth, g_probeHeight, g_probeCaps);
    return 0;
}
