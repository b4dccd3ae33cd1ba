/*
 * Runs the program's modal boxes; TarnNotice translates its source first and then goes through
 * TarnMessageBox.
 */
#include "tarn/TarnMessageBox.h"

#include "platform/soui/SApplication.h"

BOOL TarnMessageBoxImpl::OnInitDialog()
{
    // Clearing the low four bits leaves MB_OK, which is 0, and keeps the icon bits.
    if (ButtonsOf(m_type).empty())
        m_type &= ~0x0Fu;
    return SMessageBoxImpl::OnInitDialog();
}

int TarnMessageBox(const std::wstring& text, const std::wstring& caption, UINT type)
{
    TarnMessageBoxImpl box;
    return box.MessageBox(nullptr, text, L"", type);
}

int TarnNotice(const std::wstring& source)
{
    return TarnMessageBox(SOUI::SApplication::getSingleton().tr(source, L"user"), L"", MB_OK);
}
