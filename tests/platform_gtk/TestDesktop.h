#pragma once
// What the desktop tests do on the X display: run the X tools (xdotool, import),
// pump the UI thread for a while or until something happened, and read pixels of
// the screen and of PNG files.
#include "platform/ui/WinUser.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TestDesktop {
public:
    struct Result {
        int exitCode = -1;
        std::string output;
    };
    // Runs a shell command; its standard output and error are gathered.
    static Result Run(const std::string& command);
    // The X windows of this process that the desktop shows, as the X server says.
    static std::vector<std::string> MappedWindows();
    // Handles messages until `done` holds or the time is up; says whether it holds.
    // The bound only keeps a broken case from hanging: the X server and the window
    // manager answer late on a loaded machine, so it is far beyond their usual time.
    static bool PumpUntil(const std::function<bool()>& done, int milliseconds = 30000);
    static void PumpFor(int milliseconds);

    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> rgb;
        uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    };
    // An area of the X screen, from a screenshot of the root window.
    static Pixels Grab(const RECT& area);
    // An area of a picture; the area must lie inside it.
    static Pixels Cut(const Pixels& pixels, const RECT& area);
    static Pixels LoadPng(const std::string& path);
    // How many pixels differ in some channel by more than `tolerance`; sizes must match.
    static int Differing(const Pixels& a, const Pixels& b, int tolerance);
    // Whether the whole area of the screen shows the one colour (0xRRGGBB).
    static bool Shows(const RECT& area, uint32_t colour);
    // A path in a folder of this process's own.
    static std::string TempPath(const std::string& name);
};
