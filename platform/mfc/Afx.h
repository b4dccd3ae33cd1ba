#pragma once
// The framework in one include, with the global calls that stand beside the
// classes: message boxes, and stand-ins for start-up calls that have nothing to
// do on this platform.
#include "platform/mfc/Archive.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ClientDC.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogEx.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/File.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/FormView.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/PaintDC.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/mfc/Static.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/mfc/TreeCtrl.h"
#include "platform/mfc/WinAppEx.h"
#include "platform/mfc/WinThread.h"
#include "platform/mfc/WindowClassRegistry.h"
#include "platform/mfc/WindowDC.h"

#include <string>

// The system message box owned by the application's main window.
int AfxMessageBox(const std::wstring& text, UINT type = MB_OK, UINT helpId = 0);

inline BOOL AfxOleInit() { return TRUE; }
inline void AfxEnableControlContainer() {}

// One module state: the guard of exported calls has nothing to switch.
struct AFX_MODULE_STATE {};
inline AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    static AFX_MODULE_STATE state;
    return &state;
}
#define AFX_MANAGE_STATE(state) (void)(state)
