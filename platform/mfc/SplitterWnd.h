#pragma once
// A static splitter: a fixed grid of panes, each a view made by its class. The
// columns keep their ideal widths and the last one takes the rest (rows alike);
// the panes follow the splitter's size.
#include "platform/mfc/FrameWnd.h"

#include <vector>

class CSplitterWnd : public CWnd {
public:
    BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    // Makes the pane's view (which then belongs to the splitter) and runs its
    // OnInitialUpdate when it is a form view.
    BOOL CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context);
    CWnd* GetPane(int row, int column) const;
    void SetColumnInfo(int column, int ideal, int minimum);
    void SetRowInfo(int row, int ideal, int minimum);
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    virtual void RecalcLayout();
    // The gap between panes.
    static constexpr int kBar = 2;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int m_rows = 0;
    int m_columns = 0;
    std::vector<int> m_rowSizes;
    std::vector<int> m_columnSizes;
    std::vector<CWnd*> m_panes;
};
