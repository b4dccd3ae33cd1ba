#pragma once
// A skin: a picture drawn in one of its states (0 normal, 1 hover, 2 pressed,
// 3 disabled by the kit's convention) into a rectangle. Only scale 100 exists.
#include "platform/soui/SObject.h"
#include "platform/soui/SRenderTarget.h"

#include <string>

namespace SOUI {

class SSkinObjBase : public SObject {
    SOUI_CLASS_NAME(SSkinObjBase, SObject, L"skinobj")
public:
    std::wstring GetName() const override { return m_name; }
    int GetScale() const { return 100; }
    virtual SIZE GetSkinSize() const { return SIZE{0, 0}; }
    virtual int GetStates() const { return 1; }
    // A state past the last draws the first.
    void DrawByIndex(IRenderTarget* rt, const RECT& rect, int state, BYTE alpha = 0xFF);

    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

protected:
    virtual void _DrawByIndex(IRenderTarget* rt, const RECT& rect, int state, BYTE alpha) = 0;

    std::wstring m_name;
};

} // namespace SOUI
