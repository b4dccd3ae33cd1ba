#pragma once
// Registers the kit's stock window and skin tags with the application.
namespace SOUI {

class SApplication;

class SStockControls {
public:
    static void Register(SApplication& app);
};

} // namespace SOUI
