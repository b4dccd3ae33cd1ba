/*
 * Decides what Enter and Esc key-downs do in a dialog: the first overload swallows them, the
 * second turns them into button commands.
 */
#include "lumora/foundation/DialogKeyFilter.h"

namespace {

bool IsEnterOrEscape(const MSG* message)
{
    return message != nullptr && message->message == WM_KEYDOWN &&
           (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE);
}

} // namespace

BOOL FilterEnterEscape(CDialog* dialog, MSG* message)
{
    if (IsEnterOrEscape(message))
        return TRUE;
    // The qualified call skips virtual dispatch; a virtual one would re-enter the override that
    // called this function.
    return dialog->CDialog::PreTranslateMessage(message);
}

BOOL FilterEnterEscape(CDialog* dialog, MSG* message, int okId, int cancelId)
{
    if (!IsEnterOrEscape(message))
        return dialog->CDialog::PreTranslateMessage(message);
    const int id = message->wParam == VK_RETURN ? okId : cancelId;
    CWnd* button = dialog->GetDlgItem(id);
    // Sent, not posted, so the command's handler has finished before this returns. If no control
    // has the id, the command still goes out with a null handle.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button != nullptr ? button->GetSafeHwnd() : nullptr));
    return TRUE;
}
