#pragma once
// The object factories of Tarn's own controls and skin, registered with the kit
// application in their fixed order; a tag already known keeps its factory.
namespace SOUI {
class SApplication;
}

void RegisterTarnControls(SOUI::SApplication& app);
