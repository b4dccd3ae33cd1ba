/*
 * Builds an address field from four SEditIP children, lays them out side by side and paints the
 * dots over the gaps. The children are made on WM_CREATE; until then the getters give zeros or
 * null, and SetAddress and the layout do nothing. OctetWidth serves both layout and painting,
 * which keeps the dots in line with the edits.
 */
#include "tarn/SIPAddressCtrl.h"

#include "platform/soui/SXmlDoc.h"
#include "tarn/SEditIP.h"

#include <cwchar>

using namespace SOUI;

namespace {

constexpr const char* kOctetTemplate =
    R"(<ipedit margin="0" number="1" transparent="1" align="center" maxBuf="3" mouseRelay="1"/>)";
constexpr COLORREF kDotColor = RGB(153, 153, 153);
constexpr int kDotSize = 3;
constexpr int kDotGap = 2;

BYTE OctetValue(const std::wstring& text)
{
    // SEditIP limits its text only when it loses the focus, so a "300" still being typed has to be
    // cut to 255 here. Empty text reads as 0.
    const unsigned long value = text.empty() ? 0 : std::wcstoul(text.c_str(), nullptr, 10);
    return static_cast<BYTE>(value > 255 ? 255 : value);
}

} // namespace

int SIPAddressCtrl::GetAddress(BYTE& first, BYTE& second, BYTE& third, BYTE& fourth) const
{
    BYTE* octets[] = {&first, &second, &third, &fourth};
    for (size_t k = 0; k < m_edits.size(); ++k)
        *octets[k] = m_edits[k] != nullptr ? OctetValue(m_edits[k]->GetWindowText()) : 0;
    return 0;
}

void SIPAddressCtrl::SetAddress(BYTE first, BYTE second, BYTE third, BYTE fourth)
{
    const BYTE octets[] = {first, second, third, fourth};
    for (size_t k = 0; k < m_edits.size(); ++k) {
        if (m_edits[k] != nullptr)
            m_edits[k]->SetWindowText(std::to_wstring(static_cast<unsigned>(octets[k])));
    }
}

SEditIP* SIPAddressCtrl::GetOctet(int index) const
{
    return index >= 0 && index < 4 ? m_edits[static_cast<size_t>(index)] : nullptr;
}

BOOL SIPAddressCtrl::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_CREATE:
        CreateOctets();
        result = 0;
        return TRUE;
    case WM_PAINT:
        PaintDots(reinterpret_cast<IRenderTarget*>(wParam));
        result = 0;
        return TRUE;
    default:
        return SWindow::ProcessSwndMessage(message, wParam, lParam, result);
    }
}

void SIPAddressCtrl::CreateOctets()
{
    SXmlDoc octet;
    octet.load_buffer(kOctetTemplate);
    for (SEditIP*& edit : m_edits) {
        edit = new SEditIP();
        // The order of insertion matters: SEditIP finds the next octet as its next sibling.
        InsertChild(edit);
        edit->InitFromXml(octet.root());
    }
}

int SIPAddressCtrl::OctetWidth() const
{
    const RECT client = GetClientRect();
    // The 6 is three gaps of kDotGap. A client width of 126 gives 30 per octet, placed at 0, 32,
    // 64 and 96; a remainder of the division stays free at the right.
    return (client.right - client.left - 6) / 4;
}

void SIPAddressCtrl::UpdateChildrenPosition()
{
    if (m_edits[0] == nullptr)
        return;
    const RECT client = GetClientRect();
    const int width = OctetWidth();
    for (size_t k = 0; k < m_edits.size(); ++k) {
        const int left = client.left + static_cast<int>(k) * (width + kDotGap);
        m_edits[k]->Move(RECT{left, client.top, left + width, client.bottom});
    }
}

void SIPAddressCtrl::PaintDots(IRenderTarget* rt)
{
    const RECT client = GetClientRect();
    const int width = OctetWidth();
    const int top = client.top + (client.bottom - client.top - 2) / 2;
    for (int k = 0; k < 3; ++k) {
        // With octets 30 wide the dots start at 30, 62 and 94, each where an octet ends.
        const int left = client.left + width + k * (width + kDotGap);
        rt->FillSolidRect(RECT{left, top, left + kDotSize, top + kDotSize}, kDotColor);
    }
}
