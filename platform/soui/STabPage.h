#pragma once
// One page of a tab control (tag "page"): a container with a title (translated
// when shown) and an optional icon index (-1: the tab's position).
#include "platform/soui/SWindow.h"

namespace SOUI {

class STabPage : public SWindow {
    SOUI_CLASS_NAME(STabPage, SWindow, L"page")
public:
    std::wstring GetTitle(BOOL raw = FALSE) const { return raw ? m_title : tr(m_title); }
    void SetTitle(const std::wstring& title) { m_title = title; }
    int GetIconIndex() const { return m_iconIndex; }
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

private:
    std::wstring m_title;
    int m_iconIndex = -1;
};

} // namespace SOUI
