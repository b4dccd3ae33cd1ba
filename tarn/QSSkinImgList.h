#pragma once
// An image-frame skin whose states are separate pictures (tag "qsimglist"):
// "imglist" names them ("IMGX:A;IMGX:B;"), "imgpath" takes a folder's 0.png, 1.png
// ... up to the first missing one. Without a list it is the image-frame skin with
// a state size of its own ("size-x", "size-y"). A "mask" makes the pixels that are
// transparent in the mask transparent in the drawn state; "offset" moves a tiled
// source by fractions of the picture. UI thread only.
#include "platform/soui/SSkinImgFrame.h"

#include <memory>
#include <vector>

class QSSkinImgList : public SOUI::SSkinImgFrame {
    SOUI_CLASS_NAME(QSSkinImgList, SOUI::SSkinImgFrame, L"qsimglist")
public:
    SIZE GetSkinSize() const override;
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

    size_t GetImageCount() const { return m_imageList.size(); }

protected:
    void _DrawByIndex(SOUI::IRenderTarget* rt, const RECT& rect, int state, BYTE alpha) override;

private:
    // True when at least one picture loaded; the list and the state count change only then.
    bool UseImages(std::vector<std::shared_ptr<SOUI::SBitmap>> images);
    // The state drawn through the mask into a picture of one state's size.
    std::shared_ptr<SOUI::SBitmap> Masked(const SOUI::SBitmap& image, const RECT& source) const;

    int m_sizeX = 0;
    int m_sizeY = 0;
    std::shared_ptr<SOUI::SBitmap> m_mask;
    std::shared_ptr<SOUI::SBitmap> m_masked;
    std::vector<std::shared_ptr<SOUI::SBitmap>> m_imageList;
    float m_offsetX = 0;
    float m_offsetY = 0;
};
