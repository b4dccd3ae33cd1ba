#pragma once
// The modal dialog that names a new custom layout of a multiview device: a dark box
// with a prompt, one name box and OK and Cancel. It only collects a name the device
// can take; the layout list stores it. Enter and Esc act as its two buttons.
#include "lumora/foundation/PFEdit.h"
#include "lumora/foundation/PngButton.h"

#include <string>
#include <vector>

// Why a custom layout name cannot be stored, as the language key of its notice, or
// null when it can. The name goes into the key "group||device||name" (at most 254
// bytes) and into command lines, so "|", ";", blanks and control characters are
// refused, as is a name the device already has.
const wchar_t* CustomLayoutNameRefusal(const std::string& group, const std::string& device, const std::string& name,
                                       const std::vector<std::string>& taken);

class CCustomizeLayoutDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 171;
    static constexpr int kNameBoxId = 1078;
    static constexpr int kOkId = 1030;
    static constexpr int kCancelId = 1038;

    // The argument has no effect.
    explicit CCustomizeLayoutDlg(CWnd* unused = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::wstring EnteredName;
    CPngButton OkButton;
    CPngButton CancelButton;
    CPFEdit NameBox;

    // Set by the list before the dialog runs: what the name is checked against.
    std::string GroupName;
    std::string DeviceName;
    std::vector<std::string> TakenNames;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnNcHitTest(CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnBtnOk();
    void OnBtnCancel();

    DECLARE_MESSAGE_MAP()
};
