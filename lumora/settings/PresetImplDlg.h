#pragma once
// The quick-preset popup of a side panel (template 184): a dark box offering Save
// and Recall for one slot. Both hand the request to the main window synchronously,
// so its overwrite question shows while the popup is still open, and end the popup
// with OK; Close ends it with Cancel. Enter and Esc do nothing. UI thread only.
#include "lumora/foundation/PngButton.h"

class CPresetImplDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 184;
    static constexpr UINT kCloseId = 1014;
    static constexpr UINT kSaveId = 1038;
    static constexpr UINT kRecallId = 1030;

    explicit CPresetImplDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // 1, 2 or 3; set before the popup is shown.
    int Slot = 0;
    CPngButton CloseButton;
    CPngButton SaveButton;
    CPngButton RecallButton;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnBtnClose();
    void OnBtnSave();
    void OnBtnRecall();

    DECLARE_MESSAGE_MAP()

private:
    // Sends `message` with the slot to the main window, then ends with OK.
    void HandToMainWindow(UINT message);
};
