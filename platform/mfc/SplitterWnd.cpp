/*
 * Lays out a fixed grid of form views and paints the gaps between them. CreateStatic must come
 * first: it sizes the vectors that the rest of the code indexes, with the pane of a row and column
 * at row * m_columns + column. CreateView then fills one cell and records its ideal size. Each
 * resize, and each new view, runs RecalcLayout, which turns the ideal sizes into pixels.
 */
#include "platform/mfc/SplitterWnd.h"

#include "platform/mfc/FormView.h"
#include "platform/mfc/PaintDC.h"
#include "platform/mfc/WindowClassRegistry.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>
#include <cstdio>

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Sizes along one axis: each keeps its ideal size while it fits, the last takes the rest.
std::vector<int> Lay(const std::vector<int>& ideal, int total)
{
    std::vector<int> sizes(ideal.size(), 0);
    // The bars come off first. With ideal sizes 300 and 0 and a total of 1002, 1000 is left,
    // giving 300 and 700; with a total of 202 they become 200 and 0.
    int left = total - CSplitterWnd::kBar * (static_cast<int>(ideal.size()) - 1);
    for (size_t i = 0; i < ideal.size(); ++i) {
        sizes[i] = i + 1 == ideal.size() ? std::max(0, left) : std::clamp(ideal[i], 0, std::max(0, left));
        left -= sizes[i];
    }
    return sizes;
}

} // namespace

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id)
{
    // The limit of 16 keeps the pane ids of CreateView distinct.
    if (parent == nullptr || rows < 1 || columns < 1 || rows > 16 || columns > 16)
        return FALSE;
    // The grid is filled in before the window exists, since creation can already send WM_SIZE and
    // so reach RecalcLayout.
    m_rows = rows;
    m_columns = columns;
    m_rowSizes.assign(static_cast<size_t>(rows), 0);
    m_columnSizes.assign(static_cast<size_t>(columns), 0);
    m_panes.assign(static_cast<size_t>(rows * columns), nullptr);
    CRect client;
    parent->GetClientRect(&client);
    return CreateEx(0, AfxRegisterWndClass(0, IDC_ARROW), L"", style | WS_CHILD | WS_CLIPCHILDREN, 0, 0, client.Width(), client.Height(),
                    parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)));
}

BOOL CSplitterWnd::CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initialSize, CCreateContext*)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns || viewClass == nullptr ||
        m_panes[static_cast<size_t>(row * m_columns + column)] != nullptr)
        return FALSE;
    CObject* view = viewClass->CreateObject();
    auto* form = dynamic_cast<CFormView*>(view);
    // Also true when the class cannot be made and view is null; deleting null does nothing.
    if (form == nullptr) {
        std::fprintf(stderr, "corvane: splitter pane %d,%d: %s is not a form view\n", row, column,
                     viewClass->m_lpszClassName);
        delete view;
        return FALSE;
    }
    m_columnSizes[static_cast<size_t>(column)] = initialSize.cx;
    m_rowSizes[static_cast<size_t>(row)] = initialSize.cy;
    // Pane 1,2 gets AFX_IDW_PANE_FIRST + 19; the added 1 keeps pane 0,0 apart from the splitter's
    // own default id.
    const UINT id = AFX_IDW_PANE_FIRST + 1 + static_cast<UINT>(row * 16 + column);
    if (!form->CreateView(this, id)) {
        delete view;
        return FALSE;
    }
    // The pane must be stored before RecalcLayout, which moves just the stored ones, so that
    // OnInitialUpdate sees the final size.
    m_panes[static_cast<size_t>(row * m_columns + column)] = form;
    RecalcLayout();
    form->OnInitialUpdate();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return nullptr;
    return m_panes[static_cast<size_t>(row * m_columns + column)];
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int)
{
    if (column >= 0 && column < m_columns)
        m_columnSizes[static_cast<size_t>(column)] = ideal;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int)
{
    if (row >= 0 && row < m_rows)
        m_rowSizes[static_cast<size_t>(row)] = ideal;
}

void CSplitterWnd::RecalcLayout()
{
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const std::vector<int> heights = Lay(m_rowSizes, client.Height());
    const std::vector<int> widths = Lay(m_columnSizes, client.Width());
    int y = 0;
    for (int row = 0; row < m_rows; ++row) {
        int x = 0;
        for (int column = 0; column < m_columns; ++column) {
            CWnd* pane = m_panes[static_cast<size_t>(row * m_columns + column)];
            if (pane != nullptr && pane->m_hWnd != nullptr)
                pane->MoveWindow(x, y, widths[static_cast<size_t>(column)], heights[static_cast<size_t>(row)]);
            // An empty cell still takes its space, so the panes after it keep their places.
            x += widths[static_cast<size_t>(column)] + kBar;
        }
        y += heights[static_cast<size_t>(row)] + kBar;
    }
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The whole client area is filled, but WS_CLIPCHILDREN keeps the paint off the panes, so the
    // colour shows in the bars and in empty cells.
    dc.FillSolidRect(&client, DarkPalette::border);
}
