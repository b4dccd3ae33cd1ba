// The standard window classes exist from the moment the platform library loads,
// so that a template or a CreateWindowEx names them without any set-up call.
#include "platform/ui/controls/ButtonControl.h"
#include "platform/ui/controls/DialogWindow.h"
#include "platform/ui/controls/EditControl.h"
#include "platform/ui/controls/StaticControl.h"

namespace {

struct Registration {
    Registration()
    {
        DialogWindow::Register();
        ButtonControl::Register();
        EditControl::Register();
        StaticControl::Register();
    }
};

const Registration registration;

} // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init != nullptr ? TRUE : FALSE; }
