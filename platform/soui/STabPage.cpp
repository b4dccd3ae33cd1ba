/*
 * Handles a tab page's title and icon index and leaves other attributes to SWindow.
 */
#include "platform/soui/STabPage.h"

#include "platform/soui/SAttr.h"

namespace SOUI {

HRESULT STabPage::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"title") {
        m_title = value;
    } else if (name == L"iconIndex") {
        if (!SAttr::ReadInt(value, &m_iconIndex))
            return AfterAttribute(name, value, loading, E_FAIL);
    } else {
        return SWindow::SetAttribute(name, value, loading);
    }
    // The tab control draws the title and icon in its tab heads, so the parent is repainted.
    if (!loading && GetParent() != nullptr)
        GetParent()->Invalidate();
    return AfterAttribute(name, value, loading, Taken(loading));
}

} // namespace SOUI
