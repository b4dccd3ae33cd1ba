/*
 * Turns a LOGFONTW into a pango font description and matching text metrics. The constructor
 * settles the family, weight and style, derives the em size from the requested height, and then
 * measures the face at that size to fill m_metrics and the horizontal scale. Measurements go
 * through MeasureAt to one table shared by the whole process, keyed by the text of the
 * description. The font owns its description until the destructor frees it.
 */
#include "platform/gdi/GdiFont.h"

#include "platform/base/ProcessInstance.h"
#include "platform/gdi/FontSetup.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr double kDefaultEm = 12.0;

// Encodes each WCHAR as one code point in UTF-8, stopping at the terminator or after LF_FACESIZE
// characters. 0xE9, for example, becomes the two bytes 0xC3 0xA9.
std::string FaceUtf8(const WCHAR* face)
{
    std::string out;
    for (size_t i = 0; i < LF_FACESIZE && face[i] != 0; ++i) {
        const char32_t c = static_cast<char32_t>(face[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct FaceMetrics {
    double ascent;
    double descent;
    double averageWidth;
    double maxWidth;
};

// Measuring a face makes pango load and measure its fonts, which costs far more
// than the rest of a paint, and windows create their fonts afresh at each paint:
// each face, weight, style and size is measured once for the process's life (the
// faces fontconfig offers do not change while it runs). Any thread.
class FaceMetricsTable {
public:
    FaceMetrics Measure(PangoFontDescription* description)
    {
        // The string contains the size too, so the caller must set that first. pango allocates it
        // for the caller, hence the copy and g_free.
        char* text = pango_font_description_to_string(description);
        const std::string key = text;
        g_free(text);
        {
            // The lock is dropped before measuring so that a slow face does not hold up other
            // threads. Two threads may then measure the same face; the later emplace leaves the
            // first entry in place.
            std::lock_guard<std::mutex> guard(m_lock);
            if (const auto found = m_measured.find(key); found != m_measured.end())
                return found->second;
        }
        PangoFontMetrics* metrics =
            pango_context_get_metrics(FontSetup::ThreadContext(), description, pango_language_from_string("en"));
        // pango reports in units of 1 / PANGO_SCALE, so the division gives sizes in the same unit
        // as em.
        const FaceMetrics result{pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE),
                                 pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE),
                                 pango_font_metrics_get_approximate_char_width(metrics) / double(PANGO_SCALE),
                                 pango_font_metrics_get_approximate_digit_width(metrics) / double(PANGO_SCALE)};
        pango_font_metrics_unref(metrics);
        std::lock_guard<std::mutex> guard(m_lock);
        // Sizes computed from outside input (a caption's picture width) stay few,
        // but the table stays small whatever comes.
        if (m_measured.size() >= kMaxFaces)
            m_measured.clear();
        m_measured.emplace(key, result);
        // Results are handed out by value, so clearing the table cannot disturb a caller.
        return result;
    }

private:
    static constexpr size_t kMaxFaces = 512;
    std::mutex m_lock;
    std::map<std::string, FaceMetrics> m_measured;
};

constinit ProcessInstance<FaceMetricsTable> g_faceMetrics;

// Changes the description it is given: the size set here stays on it after the call.
FaceMetrics MeasureAt(PangoFontDescription* description, double em)
{
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    return g_faceMetrics.Get([] { return new FaceMetricsTable; })->Measure(description);
}

} // namespace

GdiFont::GdiFont(const LOGFONTW& font) : m_logFont(font)
{
    // The name may fill the whole array, so the last element is forced to be a terminator.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    m_description = pango_font_description_new();
    const std::string face = FaceUtf8(m_logFont.lfFaceName);
    pango_font_description_set_family(m_description, face.empty() ? "MS Shell Dlg" : face.c_str());
    // FW_DONTCARE is 0 and would otherwise be clamped to 100, a very thin weight.
    const LONG weight = m_logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : m_logFont.lfWeight;
    pango_font_description_set_weight(m_description, static_cast<PangoWeight>(std::clamp<LONG>(weight, 100, 1000)));
    pango_font_description_set_style(m_description, m_logFont.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    // A positive height asks for the cell height, so the em size follows from the
    // face's own ascent and descent.
    double em = kDefaultEm;
    // A negative height is the em size itself: -16 gives 16. Zero keeps the default.
    if (m_logFont.lfHeight < 0) {
        em = -static_cast<double>(m_logFont.lfHeight);
    } else if (m_logFont.lfHeight > 0) {
        // Ascent and descent are taken to grow in proportion to the em. If they add up to 115 at
        // size 100, a cell height of 23 needs 23 * 100 / 115 = 20. A face that measures 0 falls
        // back to the height itself.
        const FaceMetrics reference = MeasureAt(m_description, 100.0);
        const double cell = reference.ascent + reference.descent;
        em = cell > 0 ? m_logFont.lfHeight * 100.0 / cell : m_logFont.lfHeight;
    }
    // This call must come last, because it also leaves the final size on m_description in place of
    // the 100 used for reference.
    const FaceMetrics metrics = MeasureAt(m_description, em);
    // A requested width stretches the text: 8 against a measured average of 6.4 gives 1.25. A
    // width of 0 asks for no stretching.
    if (m_logFont.lfWidth > 0 && metrics.averageWidth > 0)
        m_widthScale = m_logFont.lfWidth / metrics.averageWidth;

    m_metrics.tmAscent = static_cast<LONG>(std::lround(metrics.ascent));
    m_metrics.tmDescent = static_cast<LONG>(std::lround(metrics.descent));
    // Adding the rounded parts keeps the height exactly equal to ascent plus descent.
    m_metrics.tmHeight = m_metrics.tmAscent + m_metrics.tmDescent;
    // The part of the cell beyond the em: height 23 with em 20 leaves 3. It is held at 0 when
    // rounding or the face makes the cell smaller.
    m_metrics.tmInternalLeading = std::max<LONG>(0, m_metrics.tmHeight - static_cast<LONG>(std::lround(em)));
    m_metrics.tmAveCharWidth = static_cast<LONG>(std::lround(metrics.averageWidth * m_widthScale));
    m_metrics.tmMaxCharWidth = static_cast<LONG>(std::lround(em * m_widthScale));
    m_metrics.tmWeight = weight;
    m_metrics.tmDigitizedAspectX = 96;
    m_metrics.tmDigitizedAspectY = 96;
    m_metrics.tmFirstChar = L' ';
    m_metrics.tmLastChar = 0xFFFF;
    m_metrics.tmDefaultChar = L'?';
    m_metrics.tmBreakChar = L' ';
    m_metrics.tmItalic = m_logFont.lfItalic;
    m_metrics.tmUnderlined = m_logFont.lfUnderline;
    m_metrics.tmStruckOut = m_logFont.lfStrikeOut;
    m_metrics.tmCharSet = m_logFont.lfCharSet;
}

GdiFont::~GdiFont() { pango_font_description_free(m_description); }

int GdiFont::Describe(int size, void* out) const
{
    // A null buffer asks for the size needed; a buffer too small gets nothing and returns 0.
    if (out == nullptr)
        return static_cast<int>(sizeof(LOGFONTW));
    if (size < static_cast<int>(sizeof(LOGFONTW)))
        return 0;
    std::memcpy(out, &m_logFont, sizeof m_logFont);
    return static_cast<int>(sizeof m_logFont);
}
