/*
 * Shows one picture of a skin over the control's whole area, on top of what the base class paints.
 * The skin comes from the pool by name or directly from a caller, and also gives the control its
 * natural size.
 */
#include "platform/soui/SImageWnd.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"
#include "platform/soui/SSkinObjBase.h"

namespace SOUI {

void SImageWnd::SetSkin(SSkinObjBase* skin)
{
    // Held as a plain pointer and never deleted here, so the skin must outlive its use by this
    // control.
    m_skin = skin;
    Invalidate();
}

void SImageWnd::SetIcon(int index)
{
    m_icon = index;
    Invalidate();
}

HRESULT SImageWnd::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"skin") {
        m_skin = SApplication::getSingleton().GetSkinPool().GetSkin(value);
        // An unknown name leaves no skin, even if one was set before.
        return AfterAttribute(name, value, loading, m_skin != nullptr ? Taken(loading) : E_FAIL);
    }
    if (name == L"iconIndex") {
        int index = 0;
        if (!SAttr::ReadInt(value, &index))
            return E_FAIL;
        m_icon = index;
        return AfterAttribute(name, value, loading, Taken(loading));
    }
    return SWindow::SetAttribute(name, value, loading);
}

SIZE SImageWnd::GetDesiredSize(int width, int height)
{
    return m_skin != nullptr ? m_skin->GetSkinSize() : SWindow::GetDesiredSize(width, height);
}

void SImageWnd::OnPaint(IRenderTarget* rt)
{
    SWindow::OnPaint(rt);
    if (m_skin != nullptr)
        m_skin->DrawByIndex(rt, GetWindowRect(), m_icon, GetStyle().GetAlpha());
}

} // namespace SOUI
