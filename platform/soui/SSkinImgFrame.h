#pragma once
// The image-frame skin (tag "imgframe"): one picture holding its states side by side
// (or one under the other when vertical), drawn with margins that keep the corners
// at their own size, the rest stretched or tiled. It also serves as the multi-frame
// skin: a state is then a frame.
// Attributes: src (an image name), states, vertical, tile, margin ("l,t,r,b"),
// margin-x, margin-y, left, top, right, bottom, expandMode (null, stretch, tile).
#include "platform/soui/SBitmap.h"
#include "platform/soui/SSkinObjBase.h"

#include <memory>

namespace SOUI {

class SSkinImgFrame : public SSkinObjBase {
    SOUI_CLASS_NAME(SSkinImgFrame, SSkinObjBase, L"imgframe")
public:
    SIZE GetSkinSize() const override;
    int GetStates() const override { return m_nStates; }
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

    const std::shared_ptr<SBitmap>& GetImage() const { return m_pImg; }
    void SetImage(std::shared_ptr<SBitmap> image) { m_pImg = std::move(image); }
    bool IsVertical() const { return m_bVertical; }
    ExpandMode GetExpandMode() const { return m_expandMode; }
    const RECT& GetMargin() const { return m_rcMargin; }

protected:
    void _DrawByIndex(IRenderTarget* rt, const RECT& rect, int state, BYTE alpha) override;
    // A part of an image into the destination with this skin's margins and expand mode.
    void DrawImage(IRenderTarget* rt, const RECT& destination, const SBitmap* image, const RECT& source,
                   BYTE alpha);

    std::shared_ptr<SBitmap> m_pImg;
    int m_nStates = 1;
    bool m_bVertical = false;
    ExpandMode m_expandMode = EM_STRETCH;
    RECT m_rcMargin{0, 0, 0, 0};
};

} // namespace SOUI
