/*
 * Prepares fontconfig once per process and hands each thread its own pango context. ThreadContext
 * runs Ensure before it creates a context, so the alias file has been processed before the first
 * layout made with it.
 */
#include "platform/gdi/FontSetup.h"

#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

// Releases the calling thread's pango context when the thread ends.
struct ThreadPango {
    PangoContext* context = nullptr;
    ~ThreadPango()
    {
        if (context != nullptr)
            g_object_unref(context);
    }
};

} // namespace

std::string FontSetup::AliasFile()
{
    const std::string beside = WideToUtf8Bytes(GetModuleFileFolder()) + "/resources/fontconfig/corvane-fonts.conf";
    // Only this candidate is checked for being readable; the fallback path is returned unchecked,
    // and a failure shows up in Ensure.
    if (access(beside.c_str(), R_OK) == 0)
        return beside;
    return std::string(CORVANE_RESOURCE_DIR) + "/fontconfig/corvane-fonts.conf";
}

void FontSetup::Ensure()
{
    static std::once_flag once;
    // Concurrent first callers wait here until the set-up is finished. A failed load is only
    // printed and still counts as done, so it is not tried again.
    std::call_once(once, [] {
        FcInit();
        const std::string file = AliasFile();
        if (FcConfigParseAndLoad(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) !=
            FcTrue)
            std::fprintf(stderr, "corvane: font alias file %s could not be loaded\n", file.c_str());
        FcConfigBuildFonts(FcConfigGetCurrent());
    });
}

// The thread keeps ownership: callers must not unref the context or use it after the thread ends.
PangoContext* FontSetup::ThreadContext()
{
    thread_local ThreadPango pango;
    if (pango.context == nullptr) {
        Ensure();
        pango.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        // Without hinting, glyph shapes and advances are not fitted to whole pixels.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
        pango_cairo_context_set_font_options(pango.context, options);
        // Pango has taken its own copy of the options by now.
        cairo_font_options_destroy(options);
        // At 96 dpi a 12 point font is 16 pixels high.
        pango_cairo_context_set_resolution(pango.context, 96.0);
    }
    return pango.context;
}
