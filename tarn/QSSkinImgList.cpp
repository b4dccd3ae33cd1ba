/*
 * Draws one state of a skin either from a list of separate pictures or from a single strip cut
 * into states. SetAttribute loads the pictures and settings, GetSkinSize gives the size of one
 * state, and _DrawByIndex uses that size to cut the source rectangle. The picture list takes
 * precedence over the strip wherever both exist. With a mask set, the state is first composed by
 * Masked and that copy is drawn instead.
 */
#include "tarn/QSSkinImgList.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"

#include <cstdio>
#include <cwchar>

using namespace SOUI;

namespace {

// "imgpath" looks at 0.png up to this one.
constexpr int kLastPathImage = 199;

} // namespace

SIZE QSSkinImgList::GetSkinSize() const
{
    if (!m_imageList.empty())
        return m_imageList.front()->Size();
    if (!m_pImg)
        return SIZE{0, 0};
    // Only the direction in which the states are lined up is divided: a strip 120 wide with 3
    // states and no "size-x" gives 40, at full height.
    SIZE size = m_pImg->Size();
    if (m_bVertical)
        size.cy = m_sizeY != 0 ? m_sizeY : size.cy / m_nStates;
    else
        size.cx = m_sizeX != 0 ? m_sizeX : size.cx / m_nStates;
    return size;
}

HRESULT QSSkinImgList::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    SApplication& app = SApplication::getSingleton();
    if (name == L"imglist") {
        std::vector<std::shared_ptr<SBitmap>> images;
        for (const std::wstring& item : SAttr::Split(value, L';')) {
            if (item.empty())
                continue;
            // A picture that does not load is left out, and the state count becomes the number
            // that did load.
            if (auto image = app.LoadImage(item))
                images.push_back(std::move(image));
        }
        UseImages(std::move(images));
    } else if (name == L"imgpath") {
        std::vector<std::shared_ptr<SBitmap>> images;
        for (int index = 0; index <= kLastPathImage; ++index) {
            auto image = app.LoadImage(L"file:" + value + L"/" + std::to_wstring(index) + L".png");
            if (!image)
                break;
            images.push_back(std::move(image));
        }
        UseImages(std::move(images));
    } else if (name == L"mask") {
        auto mask = app.LoadImage(value);
        if (!mask)
            return E_FAIL;
        m_mask = std::move(mask);
    } else if (name == L"offset") {
        float x = 0;
        float y = 0;
        wchar_t rest = 0;
        // The third conversion catches trailing text: "0.5,0.25" reads two values and passes,
        // while "0.5,0.25x" reads three and is refused with the old offsets kept.
        if (std::swscanf(value.c_str(), L"%f,%f%lc", &x, &y, &rest) != 2)
            return E_FAIL;
        m_offsetX = x;
        m_offsetY = y;
    } else if (name == L"size-x" || name == L"size-y") {
        int number = 0;
        if (!SAttr::ReadInt(value, &number))
            return E_FAIL;
        (name == L"size-x" ? m_sizeX : m_sizeY) = number;
    } else {
        return SSkinImgFrame::SetAttribute(name, value, loading);
    }
    return Taken(loading);
}

bool QSSkinImgList::UseImages(std::vector<std::shared_ptr<SBitmap>> images)
{
    if (images.empty())
        return false;
    m_imageList = std::move(images);
    m_nStates = static_cast<int>(m_imageList.size());
    return true;
}

void QSSkinImgList::_DrawByIndex(IRenderTarget* rt, const RECT& rect, int state, BYTE alpha)
{
    if (!m_pImg && m_imageList.empty())
        return;
    const SIZE size = GetSkinSize();
    RECT source{0, 0, size.cx, size.cy};
    const SBitmap* image = m_pImg.get();
    if (!m_imageList.empty()) {
        // A state beyond the list falls back to the first picture; a negative one does too, as the
        // cast turns it into a huge number.
        const size_t index = static_cast<size_t>(state) < m_imageList.size() ? static_cast<size_t>(state) : 0;
        image = m_imageList[index].get();
    } else if (m_bVertical) {
        OffsetRect(&source, 0, state * ((m_pImg->Height() - m_sizeY) / m_nStates));
    } else {
        OffsetRect(&source, state * ((m_pImg->Width() - m_sizeX) / m_nStates), 0);
    }
    if (m_mask) {
        // Composed afresh at each draw, since state and source may differ. The masked copy is
        // drawn without the tile offset.
        m_masked = Masked(*image, source);
        if (m_masked)
            DrawImage(rt, rect, m_masked.get(), RECT{0, 0, m_masked->Width(), m_masked->Height()}, alpha);
        return;
    }
    const bool larger = image->Width() > rect.right - rect.left || image->Height() > rect.bottom - rect.top;
    if (m_expandMode == EM_TILE && larger && (m_offsetX != 0 || m_offsetY != 0)) {
        // Only the left and top edges move, so the source shrinks: a list picture 200 wide with
        // offset 0.25 is drawn from 50 to 200.
        source.left += static_cast<LONG>(static_cast<float>(image->Width()) * m_offsetX);
        source.top += static_cast<LONG>(static_cast<float>(image->Height()) * m_offsetY);
    }
    DrawImage(rt, rect, image, source, alpha);
}

std::shared_ptr<SBitmap> QSSkinImgList::Masked(const SBitmap& image, const RECT& source) const
{
    const int width = source.right - source.left;
    const int height = source.bottom - source.top;
    auto copy = SBitmap::Create(width, height);
    if (!copy)
        return nullptr;
    uint32_t* bits = copy->GetPixelBits();
    // The stride is in bytes and a pixel takes four, so this is the row length in pixels.
    const int stride = copy->Stride() / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = source.left + x;
            const int sy = source.top + y;
            // Source positions outside the picture become transparent pixels instead of being
            // read.
            const bool inside = sx >= 0 && sy >= 0 && sx < image.Width() && sy < image.Height();
            uint32_t pixel = inside ? image.PixelAt(sx, sy) : 0;
            // The mask is laid on the state's top left corner, so each state is cut alike. Only a
            // mask alpha of exactly 0 clears a pixel; partial alpha and places beyond the mask
            // leave it as it was.
            if (x < m_mask->Width() && y < m_mask->Height() && (m_mask->PixelAt(x, y) >> 24) == 0)
                pixel = 0;
            bits[y * stride + x] = pixel;
        }
    }
    copy->MarkDirty();
    return copy;
}
