/*
 * Passes the hover, pressed and selected bits on to the direct children, setting and clearing them
 * together, after the base class has reacted.
 */
#include "tarn/SRadioEx.h"

using namespace SOUI;

void SRadioEx::OnStateChanged(DWORD oldState, DWORD newState)
{
    SRadioBox2::OnStateChanged(oldState, newState);
    constexpr DWORD kShared = WndState_Hover | WndState_PushDown | WndState_Check;
    if (newState != 0 && (newState & kShared) == 0)
        return;
    for (int i = 0; i < GetChildrenCount(); ++i)
        GetChild(i)->ModifyState(newState & kShared, kShared, true);
}
