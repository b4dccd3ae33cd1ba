// Retiring a side panel: the host lets go of a panel and its pane at once, but
// deletes them only when no handler of the panel is inside a modal loop, which
// would otherwise go on in freed memory when the loop returns.
#include "lumora/walls/TVWallInfoDlg.h"

#include "lumora/foundation/UserMessages.h"
#include "lumora/walls/TVWallDlg.h"

#include <algorithm>
#include <vector>

namespace {

// UI thread only.
std::vector<CTVWallInfoDlg*>& RetiredPanels()
{
    static auto* panels = new std::vector<CTVWallInfoDlg*>();
    return *panels;
}

void DestroyAndDelete(CWnd* window)
{
    if (window == nullptr)
        return;
    if (window->GetSafeHwnd() != nullptr)
        window->DestroyWindow();
    delete window;
}

} // namespace

CTVWallInfoDlg::~CTVWallInfoDlg()
{
    auto& retired = RetiredPanels();
    retired.erase(std::remove(retired.begin(), retired.end(), this), retired.end());
}

CTVWallInfoDlg::ModalGuard::ModalGuard(CTVWallInfoDlg& panel) : m_panel(panel)
{
    ++m_panel.m_guards;
}

CTVWallInfoDlg::ModalGuard::~ModalGuard()
{
    if (--m_panel.m_guards == 0 && m_panel.m_retired && m_panel.m_reaper != nullptr)
        ::PostMessage(m_panel.m_reaper, UM_REAP_RETIRED_PANELS, 0, 0);
}

void CTVWallInfoDlg::Retire(CTVWallDlg* pane)
{
    if (pane != nullptr && pane->GetSafeHwnd() != nullptr)
        pane->ShowWindow(SW_HIDE);
    if (GetSafeHwnd() != nullptr) {
        ShowWindow(SW_HIDE);
        if (CWnd* host = GetParent())
            m_reaper = host->GetSafeHwnd();
    }
    m_retired = true;
    m_retiredPane = pane;
    if (m_guards == 0) {
        DestroyAndDelete(m_retiredPane);
        DestroyAndDelete(this);
        return;
    }
    RetiredPanels().push_back(this);
}

void CTVWallInfoDlg::ReapRetired(bool all)
{
    std::vector<CTVWallInfoDlg*> due;
    auto& retired = RetiredPanels();
    for (CTVWallInfoDlg* panel : retired)
        if (all || panel->m_guards == 0)
            due.push_back(panel);
    for (CTVWallInfoDlg* panel : due) {
        DestroyAndDelete(panel->m_retiredPane);
        DestroyAndDelete(panel);
    }
}
