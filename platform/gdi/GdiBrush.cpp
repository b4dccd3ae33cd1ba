/*
 * Copies a brush out as a LOGBRUSH; a null buffer asks for the size and a short one yields 0.
 */
#include "platform/gdi/GdiBrush.h"

#include <cstring>

int GdiBrush::Describe(int size, void* out) const
{
    if (out == nullptr)
        return static_cast<int>(sizeof(LOGBRUSH));
    if (size < static_cast<int>(sizeof(LOGBRUSH)))
        return 0;
    const LOGBRUSH brush{m_style, m_color, 0};
    std::memcpy(out, &brush, sizeof brush);
    return static_cast<int>(sizeof brush);
}
