#pragma once
// Tarn's own kit events, with their ids and names; dispatch goes by id.
#include "platform/soui/EventArgs.h"

namespace SOUI {

// The mouse entered a tab of a TarnTabCtrl.
class EventTabItemHover : public EventArgs {
public:
    static constexpr int EventID = 11002;
    explicit EventTabItemHover(SObject* sender) : EventArgs(sender, EventID, L"on_tab_item_hover") {}
    int iHover = -1;
};

// The mouse left a tab of a TarnTabCtrl.
class EventTabItemLeave : public EventArgs {
public:
    static constexpr int EventID = 11003;
    explicit EventTabItemLeave(SObject* sender) : EventArgs(sender, EventID, L"on_tab_item_leave") {}
    int iLeave = -1;
};

} // namespace SOUI

// The main window asks for the log-in window (sender: the main window, id 1000).
class ShowLoginEventNotify : public SOUI::EventArgs {
public:
    static constexpr int EventID = 10010000;
    explicit ShowLoginEventNotify(SOUI::SObject* sender) : EventArgs(sender, EventID, L"on_event_notify") {}
    int nValue = 0;
};

// The log-in window rebuilds its server candidates (sender: the log-in window, id 2000).
class CheckParamEventNotify : public SOUI::EventArgs {
public:
    static constexpr int EventID = 10020000;
    explicit CheckParamEventNotify(SOUI::SObject* sender) : EventArgs(sender, EventID, L"on_event_notify") {}
    int nValue = 0;
};

// One step of a log-in (sender: the log-in window, id 2000); nValue is a LoginStep code.
class LoginEventThread : public SOUI::EventArgs {
public:
    static constexpr int EventID = 10020001;
    explicit LoginEventThread(SOUI::SObject* sender) : EventArgs(sender, EventID, L"on_event_thread") {}
    int nValue = 0;
};
