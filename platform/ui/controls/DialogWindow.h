#pragma once
// Dialogs made from templates: the "#32770" window class with its default
// processing, modeless creation, the modal loop and the dialog keys.
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/DialogTemplate.h"

class DialogWindow {
public:
    // A popup is placed at the screen's origin, or centred with DS_CENTER; a child
    // at its parent's origin. Shown after WM_INITDIALOG when the template says
    // WS_VISIBLE. Null when a control cannot be made (its class is unknown). A
    // "#32770" dialog handles its keys (IsDialogMessageW) before dispatch; a class
    // of another name must pass its messages on to DefDlgProcW and see to its keys.
    static HWND Create(const DialogTemplate& dialog, HWND parent, DLGPROC procedure, LPARAM param,
                       LPCWSTR className = WC_DIALOG);
    // Disables the owner, runs a nested loop until EndDialog, destroys the dialog
    // and enables the owner again. -1 when the dialog could not be made or the loop
    // ended without EndDialog.
    static INT_PTR RunModal(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM param,
                            LPCWSTR className = WC_DIALOG);
    static bool Ended(HWND dialog);
    static void Register();
};
