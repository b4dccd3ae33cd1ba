#pragma once
// An image (tag "img"): its skin drawn in the state given by iconIndex.
#include "platform/soui/SWindow.h"

namespace SOUI {

class SImageWnd : public SWindow {
    SOUI_CLASS_NAME(SImageWnd, SWindow, L"img")
public:
    void SetSkin(SSkinObjBase* skin);
    void SetIcon(int index);
    int GetIcon() const { return m_icon; }
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;
    // The skin's size when the layout gives none.
    SIZE GetDesiredSize(int width = -1, int height = -1) override;

protected:
    void OnPaint(IRenderTarget* rt) override;

private:
    SSkinObjBase* m_skin = nullptr;
    int m_icon = 0;
};

} // namespace SOUI
