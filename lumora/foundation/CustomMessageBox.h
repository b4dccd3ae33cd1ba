#pragma once
// The skinned modal message box of the console's windows: a borderless dark box
// with rounded corners, a centred word-wrapped message and skinned OK and Cancel
// buttons. Only the buttons close it.
#include "lumora/foundation/PngButton.h"

#include <string>

class CCustomMessageBox : public CDialog {
public:
    // boxType: 1 OK only, 2 Cancel only, 3 both; other values keep the template's buttons.
    CCustomMessageBox(const std::wstring& messageText, const std::wstring& captionText, int boxType, CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CPngButton OkButton;
    CPngButton CancelButton;
    std::wstring MessageText;
    // Handed over by the caller; the box does not show it.
    std::wstring CaptionText;
    int BoxType = 1;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnNcHitTest(CPoint point);
    void OnBtnOk();
    void OnBtnCancel();

    DECLARE_MESSAGE_MAP()

private:
    void PlaceButtons();
};

// IDOK when OK closed the box, IDCANCEL when Cancel did.
INT_PTR ShowCustomMessageBox(const std::wstring& messageText, const std::wstring& captionText, int boxType,
                             CWnd* parent);
