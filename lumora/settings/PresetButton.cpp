/*
 * Handles the click notification that the parent reflects back to the button, and sends clicks and
 * double clicks on to Owner.
 */
#include "lumora/settings/PresetButton.h"

#include "lumora/foundation/UserMessages.h"

BEGIN_MESSAGE_MAP(CPresetButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CPresetButton::OnClicked)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CPresetButton::OnClicked()
{
    ::SendMessage(Owner, UM_PRESET_ITEM_CLICKED, static_cast<WPARAM>(Row), Tag);
}

void CPresetButton::OnLButtonDblClk(UINT flags, CPoint point)
{
    ::SendMessage(Owner, UM_PRESET_ITEM_DBLCLK, static_cast<WPARAM>(Row), Tag);
    // Reached only after Owner's handler has returned, so after any modal dialog it ran.
    CButton::OnLButtonDblClk(flags, point);
}
