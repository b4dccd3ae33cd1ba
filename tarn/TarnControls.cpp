/*
 * Hands the kit application one factory per control class and one for the image-list skin. As a
 * known tag keeps its factory, a class registered here cannot replace one whose tag came earlier.
 */
#include "tarn/TarnControls.h"

#include "platform/soui/SApplication.h"
#include "tarn/QSSkinImgList.h"
#include "tarn/SIPAddressCtrl.h"
#include "tarn/SLumora.h"
#include "tarn/SRadioEx.h"
#include "tarn/SToolbox.h"
#include "tarn/SWkeWebkit.h"
#include "tarn/SmartIMEdit.h"
#include "tarn/TarnTabCtrl.h"

void RegisterTarnControls(SOUI::SApplication& app)
{
    app.RegisterWindowClass<SWkeWebkit>();
    app.RegisterSkinClass<QSSkinImgList>();
    app.RegisterWindowClass<SIPAddressCtrl>();
    app.RegisterWindowClass<SRadioEx>();
    app.RegisterWindowClass<TarnTabCtrl>();
    app.RegisterWindowClass<SLumora>();
    app.RegisterWindowClass<SmartIMEdit>();
    app.RegisterWindowClass<SToolbox>();
}
