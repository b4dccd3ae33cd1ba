/*
 * Registers the stock window classes and the image-frame skin with the application, which creates
 * them by tag name; it has to run before XML that uses these tags is loaded, since
 * SSkinPool::LoadSkins, for one, logs and skips tags that yield no skin.
 */
#include "platform/soui/SStockControls.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SComboView.h"
#include "platform/soui/SEdit.h"
#include "platform/soui/SImageButton.h"
#include "platform/soui/SImageWnd.h"
#include "platform/soui/SProgress.h"
#include "platform/soui/SRadioBox.h"
#include "platform/soui/SSkinImgFrame.h"
#include "platform/soui/SStatic.h"
#include "platform/soui/STabCtrl.h"

namespace SOUI {

void SStockControls::Register(SApplication& app)
{
    app.RegisterWindowClass<SWindow>();
    app.RegisterWindowClass<SStatic>();
    app.RegisterWindowClass<SImageWnd>();
    app.RegisterWindowClass<SImageButton>();
    app.RegisterWindowClass<SProgress>();
    app.RegisterWindowClass<SRadioBox>();
    app.RegisterWindowClass<SEdit>();
    app.RegisterWindowClass<STabCtrl>();
    // Needed besides STabCtrl, whose InsertItem creates its pages by tag name.
    app.RegisterWindowClass<STabPage>();
    app.RegisterWindowClass<SComboView>();
    app.RegisterWindowClass<SListView>();
    app.RegisterSkinClass<SSkinImgFrame>();
}

} // namespace SOUI
