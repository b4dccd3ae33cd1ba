#pragma once
// The kit's own events (one small class each, kept together as the kit's table
// of event ids).
#include "platform/soui/EventArgs.h"

namespace SOUI {

// A click of a button or an image button.
class EventCmd : public EventArgs {
public:
    static constexpr int EventID = 10000;
    explicit EventCmd(SObject* sender) : EventArgs(sender, EventID, L"on_command") {}
};

// A click on an item of a list view.
class EventItemPanelClick : public EventArgs {
public:
    static constexpr int EventID = 10007;
    explicit EventItemPanelClick(SObject* sender) : EventArgs(sender, EventID, L"on_itempanel_click") {}
};

// The selected page of a tab control changed.
class EventTabSelChanged : public EventArgs {
public:
    static constexpr int EventID = 11001;
    explicit EventTabSelChanged(SObject* sender) : EventArgs(sender, EventID, L"on_tab_sel_changed") {}
    int uOldSel = -1;
    int uNewSel = -1;
};

// The selected item of a combo view changed.
class EventCBSelChange : public EventArgs {
public:
    static constexpr int EventID = 19000;
    explicit EventCBSelChange(SObject* sender) : EventArgs(sender, EventID, L"on_combobox_sel_change") {}
    int nCurSel = -1;
};

} // namespace SOUI
