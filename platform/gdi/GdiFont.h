#pragma once
// A logical font and the pango description it is drawn with.
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

#include <pango/pango.h>

class GdiFont : public GdiObject {
public:
    explicit GdiFont(const LOGFONTW& font);
    ~GdiFont() override;
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;

    DWORD Type() const override { return OBJ_FONT; }
    int Describe(int size, void* out) const override;

    const PangoFontDescription* Description() const { return m_description; }
    // Horizontal scale that gives the asked average character width (1 when none was asked).
    double WidthScale() const { return m_widthScale; }
    const TEXTMETRICW& Metrics() const { return m_metrics; }

private:
    LOGFONTW m_logFont{};
    PangoFontDescription* m_description = nullptr;
    double m_widthScale = 1.0;
    TEXTMETRICW m_metrics{};
};
