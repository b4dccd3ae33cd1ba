/*
 * Cuts one state out of a picture that holds them in a row or column and draws it with the
 * configured margins and expand mode. SetAttribute fills the fields that GetSkinSize and the
 * drawing read; DrawByIndex of the base class bounds the state before _DrawByIndex turns it into
 * an offset.
 */
#include "platform/soui/SSkinImgFrame.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"

namespace SOUI {

// The size of a single state, not of the picture: 300 by 20 with three states side by side gives
// 100 by 20. A remainder of the division is dropped.
SIZE SSkinImgFrame::GetSkinSize() const
{
    if (!m_pImg)
        return SIZE{0, 0};
    SIZE size = m_pImg->Size();
    if (m_bVertical)
        size.cy /= m_nStates;
    else
        size.cx /= m_nStates;
    return size;
}

HRESULT SSkinImgFrame::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    int number = 0;
    if (name == L"src") {
        auto image = SApplication::getSingleton().LoadImage(value);
        // The image is tested before it is stored, so a failed load keeps the previous picture.
        if (!image)
            return E_FAIL;
        m_pImg = std::move(image);
    } else if (name == L"states") {
        // Counts below one are refused because GetSkinSize divides by this number.
        if (!SAttr::ReadInt(value, &number) || number < 1)
            return E_FAIL;
        m_nStates = number;
    } else if (name == L"vertical") {
        m_bVertical = SAttr::Bool(value);
    } else if (name == L"tile") {
        // Writes the same field as expandMode, so whichever of the two attributes comes last
        // decides; a false value means stretch.
        m_expandMode = SAttr::Bool(value) ? EM_TILE : EM_STRETCH;
    } else if (name == L"expandMode") {
        if (value == L"null")
            m_expandMode = EM_NULL;
        else if (value == L"stretch")
            m_expandMode = EM_STRETCH;
        else if (value == L"tile")
            m_expandMode = EM_TILE;
        else
            return E_FAIL;
    } else if (name == L"margin") {
        if (!SAttr::Rect(value, &m_rcMargin))
            return E_FAIL;
    } else if (name == L"margin-x" || name == L"margin-y") {
        if (!SAttr::ReadInt(value, &number))
            return E_FAIL;
        if (name == L"margin-x")
            m_rcMargin.left = m_rcMargin.right = number;
        else
            m_rcMargin.top = m_rcMargin.bottom = number;
    } else if (name == L"left" || name == L"top" || name == L"right" || name == L"bottom") {
        if (!SAttr::ReadInt(value, &number))
            return E_FAIL;
        LONG& side = name == L"left" ? m_rcMargin.left
                     : name == L"top" ? m_rcMargin.top
                     : name == L"right" ? m_rcMargin.right
                                        : m_rcMargin.bottom;
        side = number;
    } else {
        return SSkinObjBase::SetAttribute(name, value, loading);
    }
    return Taken(loading);
}

void SSkinImgFrame::_DrawByIndex(IRenderTarget* rt, const RECT& rect, int state, BYTE alpha)
{
    if (!m_pImg)
        return;
    const SIZE size = GetSkinSize();
    RECT source{0, 0, size.cx, size.cy};
    // State 2 of a vertical picture with states 20 high starts at y 40.
    if (m_bVertical)
        OffsetRect(&source, 0, state * size.cy);
    else
        OffsetRect(&source, state * size.cx, 0);
    DrawImage(rt, rect, m_pImg.get(), source, alpha);
}

void SSkinImgFrame::DrawImage(IRenderTarget* rt, const RECT& destination, const SBitmap* image, const RECT& source,
                              BYTE alpha)
{
    const bool hasMargins =
        m_rcMargin.left != 0 || m_rcMargin.top != 0 || m_rcMargin.right != 0 || m_rcMargin.bottom != 0;
    // A single nonzero margin is enough for the nine-part drawing.
    if (hasMargins)
        rt->DrawBitmap9Patch(destination, image, source, m_rcMargin, m_expandMode, alpha);
    else
        rt->DrawBitmapEx(destination, image, source, m_expandMode, alpha);
}

} // namespace SOUI
