/*
 * Answers creation and painting itself, so the base window sees neither, and passes on all other
 * messages.
 */
#include "tarn/SLumora.h"

BOOL SLumora::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CREATE || message == WM_PAINT) {
        result = 0;
        return TRUE;
    }
    return SWindow::ProcessSwndMessage(message, wParam, lParam, result);
}
