#pragma once
// The root of every class with a message map.
#include "platform/mfc/MessageMap.h"
#include "platform/mfc/Object.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    ~CCmdTarget() override = default;

    // Walks this class's map and its bases' for the first entry that takes the
    // message (a command or notification code and control id where they apply).
    bool DispatchToMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Stand-ins for the wait cursor: the console shows none.
    void BeginWaitCursor() {}
    void EndWaitCursor() {}

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
