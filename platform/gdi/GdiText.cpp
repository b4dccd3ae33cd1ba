// Text output, measurement and DrawText.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/WinGdi.h"

#include <cwchar>
#include <string>

namespace {

std::shared_ptr<DeviceContext> Find(HDC dc) { return GdiHandleTable::Instance().FindAs<DeviceContext>(dc); }

// A negative length means the text ends at its NUL; otherwise exactly `length` characters are
// taken with no search for a NUL, so the caller must supply that many.
std::wstring Take(LPCWSTR text, int length)
{
    if (text == nullptr)
        return {};
    return length < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(length));
}

// "&x" marks a mnemonic and shows as "x"; "&&" shows one ampersand.
std::wstring WithoutPrefixes(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the marker and lets the character after it through unexamined, which is how the
        // second of two ampersands survives: "a&&&b" gives "a&b". A lone ampersand at the end has
        // nothing to mark and is dropped.
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == L'&')
            continue;
        out += text[i];
    }
    return out;
}

void FillBackground(cairo_t* cr, const RECT& rect, COLORREF color)
{
    // Save and restore keep the colour and antialiasing mode from reaching the text drawn next.
    // Without antialiasing the edges of the box stay on whole pixels.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length)
{
    auto context = Find(dc);
    if (!context || text == nullptr)
        return FALSE;
    TextLayout layout(context->Font(), Take(text, length));
    layout.SingleLine();
    const SIZE size = layout.Size();
    const bool opaque = context->BkMode() == OPAQUE;
    const COLORREF textColor = context->TextColor();
    const COLORREF bkColor = context->BkColor();
    // The background goes first, as it would otherwise cover the text; it is only as large as the
    // measured text.
    context->Draw([&](cairo_t* cr) {
        if (opaque)
            FillBackground(cr, RECT{x, y, x + size.cx, y + size.cy}, bkColor);
        layout.Draw(cr, x, y, textColor);
    });
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size)
{
    auto context = Find(dc);
    if (!context || text == nullptr || size == nullptr)
        return FALSE;
    const std::wstring taken = Take(text, length);
    // Empty text is no error: it is 0 wide but still as tall as the font.
    if (taken.empty()) {
        *size = SIZE{0, context->Font().Metrics().tmHeight};
        return TRUE;
    }
    TextLayout layout(context->Font(), taken);
    layout.SingleLine();
    *size = layout.Size();
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics)
{
    auto context = Find(dc);
    if (!context || metrics == nullptr)
        return FALSE;
    *metrics = context->Font().Metrics();
    return TRUE;
}

int DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format)
{
    auto context = Find(dc);
    if (!context || text == nullptr || rect == nullptr)
        return 0;
    std::wstring taken = Take(text, length);
    if ((format & DT_NOPREFIX) == 0)
        taken = WithoutPrefixes(taken);
    // Tested after the prefixes are removed, so a text of just "&" also ends here. Measuring then
    // shrinks the rectangle to its top left corner.
    if (taken.empty()) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }

    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const int width = rect->right - rect->left;
    const TextLayout::Align align = (format & DT_CENTER)  ? TextLayout::Align::Center
                                    : (format & DT_RIGHT) ? TextLayout::Align::Right
                                                          : TextLayout::Align::Left;
    TextLayout layout(context->Font(), taken);
    if (singleLine)
        layout.SingleLine();
    layout.SetAlign(align);
    // Wrapping and ellipsis lay the text out in the rectangle's width, which also
    // places each line; otherwise the block is placed by hand.
    const bool laidInWidth = ((format & DT_WORDBREAK) && !singleLine) || (format & DT_END_ELLIPSIS);
    // Wrapping wins when both flags are set without DT_SINGLELINE; with DT_SINGLELINE the word
    // break is ignored and only the ellipsis can apply.
    if ((format & DT_WORDBREAK) && !singleLine)
        layout.Wrap(width);
    else if (format & DT_END_ELLIPSIS)
        layout.EndEllipsis(width);
    const SIZE size = layout.Size();

    // In a rectangle from 10 to 110, a block 40 wide starts at 10 + (100 - 40) / 2 = 40 when
    // centred and at 110 - 40 = 70 when right aligned.
    int x = rect->left;
    if (!laidInWidth && align == TextLayout::Align::Center)
        x = rect->left + (width - size.cx) / 2;
    else if (!laidInWidth && align == TextLayout::Align::Right)
        x = rect->right - size.cx;
    int y = rect->top;
    if (singleLine && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - size.cy) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        y = rect->bottom - size.cy;

    // Measuring keeps the top left corner and moves only right and bottom, whatever the alignment;
    // it returns before anything is drawn.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + size.cx;
        rect->bottom = rect->top + size.cy;
        return size.cy;
    }

    const RECT clip = *rect;
    const bool noClip = (format & DT_NOCLIP) != 0;
    const bool opaque = context->BkMode() == OPAQUE;
    const COLORREF textColor = context->TextColor();
    const COLORREF bkColor = context->BkColor();
    // The background spans the rectangle's full width when the lines were aligned inside it, and
    // otherwise just the block placed at x.
    const int boxLeft = laidInWidth ? rect->left : x;
    const int boxWidth = laidInWidth ? width : size.cx;
    context->Draw([&](cairo_t* cr) {
        if (!noClip) {
            cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
            cairo_clip(cr);
        }
        if (opaque)
            FillBackground(cr, RECT{boxLeft, y, boxLeft + boxWidth, y + size.cy}, bkColor);
        layout.Draw(cr, x, y, textColor);
    });
    // For text moved down in its rectangle the result runs from the rectangle's top to the text's
    // bottom: a height of 30 and text 16 high with DT_VCENTER put y 7 below the top and return 23.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM)))
        return y - rect->top + size.cy;
    return size.cy;
}
