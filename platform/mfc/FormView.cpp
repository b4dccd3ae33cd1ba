/*
 * Turns a dialog created from a template into a child pane, which then deletes itself with its
 * window.
 */
#include "platform/mfc/FormView.h"

IMPLEMENT_DYNAMIC(CFormView, CDialog)

void CFormView::SetScrollSizes(int, SIZE total) { m_total = CSize(total); }

BOOL CFormView::CreateView(CWnd* parent, UINT id)
{
    if (!Create(m_nIDTemplate, parent))
        return FALSE;
    ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD | WS_VISIBLE);
    ::SetParent(m_hWnd, parent->m_hWnd);
    SetWindowLong(m_hWnd, GWLP_ID, static_cast<LONG>(id));
    // Set only after creation succeeded, so a view whose Create failed is not deleted here.
    m_ownedBySplitter = true;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CFormView::PostNcDestroy()
{
    if (m_ownedBySplitter)
        delete this;
}
