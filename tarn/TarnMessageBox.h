#pragma once
// The program's one message box: modal, without owner, the text already
// translated by the caller; it returns the id of the button pressed (1 OK,
// 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No). The caption is not shown.
// UI thread only.
#include "platform/soui/SMessageBoxImpl.h"

#include <string>

class TarnMessageBoxImpl : public SOUI::SMessageBoxImpl {
public:
    TarnMessageBoxImpl() : SMessageBoxImpl(L"LAYOUT:XML_MESSAGEBOXWND") {}

protected:
    // A type without a button row shows the OK box. The kit's icon hook maps the
    // type's icon bits; the shipped layout has no "msgicon", so no icon shows.
    BOOL OnInitDialog() override;
};

int TarnMessageBox(const std::wstring& text, const std::wstring& caption, UINT type);
// The source translated in the context "user", in a box with one OK button.
int TarnNotice(const std::wstring& source);
