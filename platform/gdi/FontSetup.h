#pragma once
// Text rendering set-up shared by every thread: the fontconfig alias of our
// resources is loaded before pango's first use, and all text is laid out with the
// same explicit cairo font options so that every backend draws the same pixels.
#include <pango/pangocairo.h>

#include <string>

class FontSetup {
public:
    // Loads the alias file once; safe to call from any thread, any number of times.
    static void Ensure();
    // A pango context of the calling thread with our font options and 96 dpi.
    static PangoContext* ThreadContext();
    // The alias file looked for: beside the running program, else in the source tree.
    static std::string AliasFile();
};
