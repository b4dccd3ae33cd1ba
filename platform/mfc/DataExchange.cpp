/*
 * Each exchange function finds its control through the shared CDataExchange, whose
 * m_bSaveAndValidate picks the direction. A missing control marks that object failed and the
 * function returns without touching the value, so the remaining fields are still exchanged.
 */
#include "platform/mfc/DataExchange.h"

#include "platform/mfc/Wnd.h"
#include "platform/ui/controls/ControlSupport.h"

#include <cstdio>

HWND CDataExchange::Control(int id)
{
    const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (control == nullptr) {
        std::fprintf(stderr, "corvane: data exchange: the dialog has no control %d\n", id);
        Fail();
    }
    return control;
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control)
{
    // DoDataExchange runs for both directions and many times; a member that already has a window
    // must not be subclassed again.
    if (control.m_hWnd != nullptr)
        return;
    const HWND window = exchange->Control(id);
    if (window != nullptr && !control.SubclassWindow(window))
        exchange->Fail();
}

void DDX_Text(CDataExchange* exchange, int id, std::wstring& value)
{
    const HWND control = exchange->Control(id);
    if (control == nullptr)
        return;
    if (exchange->m_bSaveAndValidate)
        value = ControlSupport::TextOf(control);
    else
        SetWindowTextW(control, value.c_str());
}

// The member holds the raw button state, so 2 (indeterminate) survives the round trip.
void DDX_Check(CDataExchange* exchange, int id, int& value)
{
    const HWND control = exchange->Control(id);
    if (control == nullptr)
        return;
    if (exchange->m_bSaveAndValidate)
        value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
    else
        SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
