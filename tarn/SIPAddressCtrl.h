#pragma once
// An IPv4 address field of four octet edits (tag "ipctrl") with grey dots between
// them. The octets are exchanged as four bytes; an octet typed above 255 reads as 255.
#include "platform/soui/SWindow.h"

#include <array>

class SEditIP;

class SIPAddressCtrl : public SOUI::SWindow {
    SOUI_CLASS_NAME(SIPAddressCtrl, SOUI::SWindow, L"ipctrl")
public:
    // Always 0.
    int GetAddress(BYTE& first, BYTE& second, BYTE& third, BYTE& fourth) const;
    void SetAddress(BYTE first, BYTE second, BYTE third, BYTE fourth);
    SEditIP* GetOctet(int index) const;

    BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void UpdateChildrenPosition() override;

private:
    void CreateOctets();
    void PaintDots(SOUI::IRenderTarget* rt);
    // The width of one octet.
    int OctetWidth() const;

    std::array<SEditIP*, 4> m_edits{};
};
