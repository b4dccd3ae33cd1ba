/*
 * Finds the handler of a message by walking the message maps from the most derived class to the
 * root, whose own map is empty.
 */
#include "platform/mfc/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// The null pfn ends the scan in DispatchToMap, so a map's entries must finish with one.
const AFX_MSGMAP_ENTRY noEntries[] = {{0, 0, 0, 0, nullptr}};
const AFX_MSGMAP rootMap = {nullptr, &noEntries[0]};

} // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &rootMap; }

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

bool CCmdTarget::DispatchToMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
            // A handler that returns false does not end the search: later entries and the base
            // maps still get their turn.
            if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID &&
                entry->pfn(this, wParam, lParam, result))
                return true;
        }
    }
    return false;
}
