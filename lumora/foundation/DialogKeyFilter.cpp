#include "lumora/foundation/DialogKeyFilter.h"

BOOL FilterEnterEscape(CDialog* dialog, MSG* message)
{
    if (message != nullptr && message->message == WM_KEYDOWN &&
        (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE))
        return TRUE;
    return dialog->CDialog::PreTranslateMessage(message);
}
