/*
 * Paints one translated line of grey text on the page and lets the settings window filter its
 * keys.
 */
#include "lumora/settings/DlgVersion.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/settings/AdvancedSettingsDlg.h"

BEGIN_MESSAGE_MAP(CDlgVersion, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CDlgVersion::PreTranslateMessage(MSG* message)
{
    return CAdvancedSettingsDlg::FilterKeys(this, message);
}

void CDlgVersion::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The text is centred in the lower two thirds: in a client 300 high, top becomes 100 and the
    // middle of the text lands at 200.
    client.top += client.Height() / 3;

    HFONT font = CreateFont(static_cast<int>(30 * theApp.LayoutScale()), 0, 0, 0, 70, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                            L"Microsoft YaHei UI Light");
    const int saved = dc.SaveDC();
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(100, 100, 100));
    std::wstring text = CLanguageTable::GetInstance()->Translate(L"DISC_VERSION");
    dc.DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Takes the font out of the DC first, since GDI does not free a font that is still selected.
    dc.RestoreDC(saved);
    DeleteObject(font);
}
