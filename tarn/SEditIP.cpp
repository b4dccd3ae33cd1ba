/*
 * Filters the characters typed into one octet, moves the focus along the row of octets, and swaps
 * the host window's input method out and back as the focus comes and goes. The base edit handles
 * each accepted key first, so the text can be measured afterwards.
 */
#include "tarn/SEditIP.h"

#include "platform/ui/ShellExecute.h"
#include "tarn/TarnHelpers.h"

using namespace SOUI;

namespace {

// The common program files folder of 64-bit Windows, where the keyboard lives.
constexpr const wchar_t* kCommonProgramFiles = L"C:\\Program Files\\Common Files";

} // namespace

BOOL SEditIP::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_CHAR: {
        const auto typed = static_cast<wchar_t>(wParam);
        if (typed == L'.') {
            FocusNextOctet();
        } else if (typed >= L'0' && typed <= L'9') {
            SEdit::ProcessSwndMessage(message, wParam, lParam, result);
            if (GetWindowText().size() > 2)
                FocusNextOctet();
        } else if (typed == L'\b') {
            // Backspace is how a typed octet is corrected.
            SEdit::ProcessSwndMessage(message, wParam, lParam, result);
        }
        result = 0;
        // Other characters end here as well: they are reported as handled without reaching the
        // base edit.
        return TRUE;
    }
    case WM_SETFOCUS:
        SEdit::ProcessSwndMessage(message, wParam, lParam, result);
        // A second focus message without a loss between them would otherwise save the null context
        // set here, and the real one could not be put back.
        if (!m_imcSaved) {
            m_hIMC = ImmAssociateContext(GetHostHwnd(), nullptr);
            m_imcSaved = true;
        }
        if (IsTabletPc())
            StartTouchKeyboard();
        return TRUE;
    case WM_KILLFOCUS: {
        SEdit::ProcessSwndMessage(message, wParam, lParam, result);
        if (m_imcSaved) {
            ImmAssociateContext(GetHostHwnd(), m_hIMC);
            m_hIMC = nullptr;
            m_imcSaved = false;
        }
        const std::wstring text = GetWindowText();
        // The limit is applied only on leaving, so "300" can stand while it is being typed; an
        // empty octet stays empty.
        if (!text.empty() && std::wcstoul(text.c_str(), nullptr, 10) >= 256)
            SetWindowText(L"255");
        return TRUE;
    }
    default:
        return SEdit::ProcessSwndMessage(message, wParam, lParam, result);
    }
}

void SEditIP::FocusNextOctet()
{
    SWindow* next = GetNextSibling();
    // The last octet has no such sibling, so the focus stays there.
    if (next != nullptr && next->IsClass(GetClassName()))
        next->SetFocus();
}

void SEditIP::StartTouchKeyboard()
{
    const std::wstring keyboard = std::wstring(kCommonProgramFiles) + L"\\microsoft shared\\ink\\TabTip.exe";
    ShellExecuteW(nullptr, L"Open", keyboard.c_str(), nullptr, nullptr, SW_SHOW);
}
