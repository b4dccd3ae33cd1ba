#pragma once
// A view made from a child dialog template, as a splitter's pane. Scroll sizes
// are kept for the caller; the view shows no scroll bars of its own.
#include "platform/mfc/RuntimeClass.h"
#include "platform/mfc/Dialog.h"

class CSplitterWnd;

class CFormView : public CDialog {
    DECLARE_DYNAMIC(CFormView)

public:
    explicit CFormView(UINT templateId) : CDialog(templateId) {}

    virtual void OnInitialUpdate() { UpdateData(FALSE); }
    void SetScrollSizes(int mode, SIZE total);
    void ScrollToPosition(POINT position) { m_scroll = position; }
    CSize GetTotalSize() const { return m_total; }
    CPoint GetScrollPosition() const { return m_scroll; }
    BOOL PreTranslateMessage(MSG* message) override { return FALSE; }

protected:
    friend class CSplitterWnd;
    BOOL CreateView(CWnd* parent, UINT id);
    // Views made by a splitter belong to it and go with their window.
    void PostNcDestroy() override;
    BOOL OnInitDialog() override { return TRUE; }

private:
    CSize m_total;
    CPoint m_scroll;
    bool m_ownedBySplitter = false;
};

constexpr int MM_TEXT = 1;
