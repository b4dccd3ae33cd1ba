// Creating, selecting and deleting pens, brushes and fonts; stock objects.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBrush.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiPen.h"
#include "platform/gdi/WinGdi.h"

#include <cwchar>
#include <mutex>

namespace {

LOGFONTW GuiFont()
{
    LOGFONTW font{};
    // A negative height asks for the character height rather than the cell height, so the 11 units
    // leave out the internal leading.
    font.lfHeight = -11;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(font.lfFaceName, L"MS Shell Dlg", LF_FACESIZE - 1);
    return font;
}

// Builds a new object for a supported index and gives null for the rest, which Add turns into a
// null handle.
std::shared_ptr<GdiObject> MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH:
        return std::make_shared<GdiBrush>(BS_SOLID, RGB(255, 255, 255));
    case BLACK_BRUSH:
        return std::make_shared<GdiBrush>(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
        return std::make_shared<GdiBrush>(BS_NULL, 0);
    case WHITE_PEN:
        return std::make_shared<GdiPen>(PS_SOLID, 1, RGB(255, 255, 255), false);
    case BLACK_PEN:
        return std::make_shared<GdiPen>(PS_SOLID, 1, RGB(0, 0, 0), false);
    case NULL_PEN:
        return std::make_shared<GdiPen>(PS_NULL, 1, 0, false);
    case DEFAULT_GUI_FONT:
        return std::make_shared<GdiFont>(GuiFont());
    default:
        return nullptr;
    }
}

} // namespace

// Makes each stock object at its first request and keeps its handle, so later calls for that index
// return the same one. The mutex covers both the test and the store; otherwise two threads could
// each add an object for one index. An index that MakeStock does not know leaves its slot null and
// gives null every time.
HGDIOBJ GetStockObject(int index)
{
    static std::mutex mutex;
    static HGDIOBJ handles[DEFAULT_GUI_FONT + 1] = {};
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    if (handles[index] == nullptr)
        handles[index] = GdiHandleTable::Instance().Add(MakeStock(index), true);
    return handles[index];
}

// Gives null with nothing selected when either handle is unknown or `dc` names something other
// than a DeviceContext; otherwise the result is whatever the context's Select returns.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto context = GdiHandleTable::Instance().FindAs<DeviceContext>(dc);
    auto found = GdiHandleTable::Instance().Find(object);
    if (!context || !found)
        return nullptr;
    return context->Select(object, found);
}

// Device contexts share the handle table with the other objects, so they are refused here by type.
// A stock object gives TRUE yet stays, because Remove reports success without erasing it.
BOOL DeleteObject(HGDIOBJ object)
{
    if (object == nullptr)
        return FALSE;
    auto found = GdiHandleTable::Instance().Find(object);
    if (!found || std::dynamic_pointer_cast<DeviceContext>(found))
        return FALSE;
    return GdiHandleTable::Instance().Remove(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    auto found = GdiHandleTable::Instance().Find(object);
    return found ? found->Type() : 0;
}

// LiveCount covers the whole table, so device contexts and regions count along with pens, brushes
// and fonts.
DWORD GetGuiResources(HANDLE, DWORD flags)
{
    if (flags != GR_GDIOBJECTS)
        return 0;
    return static_cast<DWORD>(GdiHandleTable::Instance().LiveCount());
}

int GetObject(HGDIOBJ object, int size, void* out)
{
    auto found = GdiHandleTable::Instance().Find(object);
    return found ? found->Describe(size, out) : 0;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    return static_cast<HPEN>(GdiHandleTable::Instance().Add(std::make_shared<GdiPen>(style, width, color, false)));
}

// The whole style is passed on, type bits included; GdiPen masks them off when asked for Style().
// From the brush only the colour is used, and the final true makes GetObjectType report
// OBJ_EXTPEN.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*)
{
    if (brush == nullptr)
        return nullptr;
    // A cosmetic pen is always one pixel wide.
    const int penWidth = (style & PS_TYPE_MASK) == PS_COSMETIC ? 1 : static_cast<int>(width);
    return static_cast<HPEN>(GdiHandleTable::Instance().Add(
        std::make_shared<GdiPen>(static_cast<int>(style), penWidth, brush->lbColor, true)));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(GdiHandleTable::Instance().Add(std::make_shared<GdiBrush>(BS_SOLID, color)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (font == nullptr)
        return nullptr;
    return static_cast<HFONT>(GdiHandleTable::Instance().Add(std::make_shared<GdiFont>(*font)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // Compared with zero before narrowing: a plain cast to BYTE would turn 256 into 0 and lose the
    // flag.
    font.lfItalic = static_cast<BYTE>(italic != 0);
    font.lfUnderline = static_cast<BYTE>(underline != 0);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the last
    // one stays the terminator however long the name is.
    if (face != nullptr)
        std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}
