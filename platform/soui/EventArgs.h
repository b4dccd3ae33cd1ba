#pragma once
// A kit event: its numeric id and name, the sender with the sender's id and name
// (copied when the event is made, so they hold after the sender is gone), and a
// count of the handlers that took it. Programs derive their own events with their
// own fields; dispatch goes by id.
#include "platform/soui/SObject.h"

#include <string>

namespace SOUI {

class EventArgs {
public:
    EventArgs(SObject* sender, int id, const wchar_t* name)
        : sender(sender),
          idFrom(sender != nullptr ? sender->GetID() : 0),
          nameFrom(sender != nullptr ? sender->GetName() : L""),
          m_id(id),
          m_name(name)
    {
    }
    virtual ~EventArgs() = default;

    int GetID() const { return m_id; }
    const std::wstring& GetName() const { return m_name; }

    // Null-checked by the receiver: an asynchronous event may outlive its sender.
    SObject* sender = nullptr;
    int idFrom = 0;
    std::wstring nameFrom;
    // How many handlers took the event; a taken event does not bubble up.
    int handled = 0;
    bool bubbleUp = true;

private:
    int m_id = 0;
    std::wstring m_name;
};

} // namespace SOUI
