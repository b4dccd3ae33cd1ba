/*
 * Drives and inspects the desktop from inside the test process. Run is the one way out to the
 * shell, and both the window search and the screenshots go through it. A screenshot is cropped by
 * the import tool into a PNG in the temporary folder, decoded by LoadPng into 0xRRGGBB values and
 * then compared in memory. Waiting means running the calling thread's message loop, so its windows
 * go on painting meanwhile. A failed screenshot comes back as an empty picture, which callers must
 * tell apart from a match.
 */
#include "platform_gtk/TestDesktop.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Blocks until the command closes its output and ends, and handles no window messages during that
// time. The exit code stays -1 when no pipe could be opened, and is also -1 when a signal ended
// the command.
TestDesktop::Result TestDesktop::Run(const std::string& command)
{
    Result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 512> buffer{};
    size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), read);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> TestDesktop::MappedWindows()
{
    std::vector<std::string> windows;
    // The exit code is not looked at, because a search without matches is an ordinary answer here
    // and gives an empty list.
    std::istringstream lines(Run("xdotool search --onlyvisible --pid " + std::to_string(::getpid())).output);
    // Warnings of xdotool come on the same stream; window ids are all digits.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            windows.push_back(line);
    return windows;
}

bool TestDesktop::PumpUntil(const std::function<bool()>& done, int milliseconds)
{
    // A thread timer makes GetMessage return often enough to look at the clock.
    const UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Asked once before any message is taken, so a condition that already holds succeeds even with
    // a wait of 0 milliseconds.
    bool held = done();
    while (!held && std::chrono::steady_clock::now() < deadline) {
        MSG message{};
        // 0 stands for WM_QUIT and -1 for an error. Both end the wait early, and the answer is
        // then false.
        if (GetMessage(&message, nullptr, 0, 0) <= 0)
            break;
        TranslateMessage(&message);
        DispatchMessage(&message);
        held = done();
    }
    // With a null window SetTimer picks the timer's id itself, so the id it returned is the one to
    // stop.
    KillTimer(nullptr, tick);
    return held;
}

void TestDesktop::PumpFor(int milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

TestDesktop::Pixels TestDesktop::LoadPng(const std::string& path)
{
    Pixels pixels;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    // cairo reports a failed load through the status of the surface it returns, not through a null
    // pointer, so the surface is destroyed on both paths.
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        pixels.width = cairo_image_surface_get_width(image);
        pixels.height = cairo_image_surface_get_height(image);
        const int stride = cairo_image_surface_get_stride(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        pixels.rgb.reserve(static_cast<size_t>(pixels.width) * pixels.height);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                uint32_t value = 0;
                // Rows are stride bytes apart, which can be more than width * 4. A cairo pixel of
                // 32 bits is a native-endian word with its colour as 0xRRGGBB in the low 24 bits,
                // so reading a whole word and masking works in either byte order.
                std::memcpy(&value, data + static_cast<size_t>(y) * stride + x * 4, 4);
                pixels.rgb.push_back(value & 0xFFFFFF);
            }
    }
    cairo_surface_destroy(image);
    return pixels;
}

TestDesktop::Pixels TestDesktop::Grab(const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (area.left < 0 || area.top < 0 || width <= 0 || height <= 0)
        return {};
    // Cut by the X tool: decoding the whole screen for a small area is slow.
    const std::string path = TempPath("screen.png");
    // The area {200, 150, 560, 390} becomes "360x240+200+150".
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "+" +
                                 std::to_string(area.left) + "+" + std::to_string(area.top);
    // Each grab overwrites the same file, so the pixels must be loaded before the next one.
    // +repage drops the offset that a crop otherwise keeps in the picture.
    if (Run("import -window root -crop " + geometry + " +repage png:" + path).exitCode != 0)
        return {};
    Pixels cut = LoadPng(path);
    // An area beyond the screen comes back smaller.
    if (cut.width != width || cut.height != height)
        return {};
    return cut;
}

// Copies row by row, the order that At expects. The area {2, 1, 4, 3} gives a picture of 2 x 2
// whose pixel (0, 0) was (2, 1).
TestDesktop::Pixels TestDesktop::Cut(const Pixels& pixels, const RECT& area)
{
    Pixels cut;
    cut.width = area.right - area.left;
    cut.height = area.bottom - area.top;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            cut.rgb.push_back(pixels.At(x, y));
    return cut;
}

bool TestDesktop::Shows(const RECT& area, uint32_t colour)
{
    const Pixels shown = Grab(area);
    // all_of is true for an empty range, so without the first test a failed grab would count as
    // showing the colour.
    return !shown.rgb.empty() &&
           std::all_of(shown.rgb.begin(), shown.rgb.end(), [&](uint32_t pixel) { return pixel == colour; });
}

int TestDesktop::Differing(const Pixels& a, const Pixels& b, int tolerance)
{
    // Pictures of unequal size count as wholly different: 10 x 10 against 10 x 20 gives 300.
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height + b.width * b.height;
    int differing = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int left = static_cast<int>((a.rgb[i] >> shift) & 0xFF);
            const int right = static_cast<int>((b.rgb[i] >> shift) & 0xFF);
            // With a tolerance of 8, 0x204060 and 0x204068 are alike, while 0x204069 differs. The
            // break counts a pixel once even if several channels are off.
            if (std::abs(left - right) > tolerance) {
                ++differing;
                break;
            }
        }
    return differing;
}

namespace {

// Removed with everything in it when the test process ends.
struct TempFolder {
    TempFolder()
    {
        // mkdtemp writes the chosen name over the X characters in place, so the pattern has to be
        // a writable array.
        char pattern[] = "/tmp/corvane-gtk-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            path = pattern;
    }
    ~TempFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
    std::string path;
};

} // namespace

std::string TestDesktop::TempPath(const std::string& name)
{
    // Made by the first call and kept until normal process exit, so equal names give equal paths.
    static const TempFolder folder;
    return folder.path + "/" + name;
}
