// The standard window classes exist from the moment the platform library loads,
// so that a template or a CreateWindowEx names them without any set-up call.
#include "platform/ui/controls/ButtonControl.h"
#include "platform/ui/controls/ComboBoxControl.h"
#include "platform/ui/controls/DialogWindow.h"
#include "platform/ui/controls/EditControl.h"
#include "platform/ui/controls/ListViewControl.h"
#include "platform/ui/controls/PopupMenu.h"
#include "platform/ui/controls/ScrollBarControl.h"
#include "platform/ui/controls/StaticControl.h"
#include "platform/ui/controls/ToolTipControl.h"
#include "platform/ui/controls/TreeViewControl.h"

namespace {

struct Registration {
    Registration()
    {
        DialogWindow::Register();
        ButtonControl::Register();
        EditControl::Register();
        StaticControl::Register();
        ListViewControl::Register();
        TreeViewControl::Register();
        ComboBoxControl::Register();
        ScrollBarControl::Register();
        ToolTipControl::Register();
        PopupMenu::Register();
    }
};

const Registration registration;

} // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init != nullptr ? TRUE : FALSE; }
