/*
 * Shields the skins' own drawing: DrawByIndex drops a null target and turns a negative or too
 * large state into 0 before it calls _DrawByIndex.
 */
#include "platform/soui/SSkinObjBase.h"

namespace SOUI {

void SSkinObjBase::DrawByIndex(IRenderTarget* rt, const RECT& rect, int state, BYTE alpha)
{
    if (rt == nullptr)
        return;
    _DrawByIndex(rt, rect, state >= 0 && state < GetStates() ? state : 0, alpha);
}

HRESULT SSkinObjBase::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"name") {
        m_name = value;
        return Taken(loading);
    }
    return SObject::SetAttribute(name, value, loading);
}

} // namespace SOUI
