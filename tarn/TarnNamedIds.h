#pragma once
// The named ids of the layouts' controls: after the start marker "_name_start"
// (65535), each control name of the layouts, sorted, with its own id from 65536
// upward. A control with a name and no id of its own takes its id from here.
#include <array>

namespace SOUI {
class SApplication;
}

// The control names, sorted (without the start marker).
extern const std::array<const wchar_t*, 60> kTarnNamedIdNames;

void RegisterTarnNamedIds(SOUI::SApplication& app);
