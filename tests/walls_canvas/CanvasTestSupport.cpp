/*
 * Builds the windows the canvas tests run on and takes them down again. SetUp makes the host and
 * installs it as the main window, MakePane puts a pane at its client origin, and DockedWindow
 * creates a pop-up and drops it into a cell. Messages are pumped between these steps, so a test
 * starts from a settled state. The pane must go before the host, which is its parent.
 */
#include "CanvasTestSupport.h"

#include "platform/mfc/PaintDC.h"

namespace {

const wchar_t kHostClass[] = L"WallCanvasTestHost";

// Runs for every host; registering the name again fails harmlessly, and the first class stays in
// use.
void RegisterHostClass()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = kHostClass;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassExW(&windowClass);
}

} // namespace

BEGIN_MESSAGE_MAP(RecordingHost, CWnd)
ON_MESSAGE(UM_WALL_WINDOW_CLOSED, &RecordingHost::OnWindowClosed)
END_MESSAGE_MAP()

RecordingHost::RecordingHost()
{
    RegisterHostClass();
    CreateEx(0, kHostClass, L"host", WS_POPUP | WS_VISIBLE, kHostOrigin.x, kHostOrigin.y, 1400, 800, nullptr,
             nullptr);
}

RecordingHost::~RecordingHost() { DestroyWindow(); }

void TestPane::DrawScreens(CDC* dc)
{
    int index = 0;
    for (const CRect& cell : GetScreenCells()) {
        // The pen and text colour are the ones the canvas selected.
        dc->MoveTo(cell.left + 1, cell.top + 1);
        // The frame lies one pixel inside the cell: 34,0,67,50 is drawn through (35, 1) and (66,
        // 49).
        dc->LineTo(cell.right - 1, cell.top + 1);
        dc->LineTo(cell.right - 1, cell.bottom - 1);
        dc->LineTo(cell.left + 1, cell.bottom - 1);
        dc->LineTo(cell.left + 1, cell.top + 1);
        CRect text = cell;
        dc->DrawText(L"Screen " + std::to_wstring(++index), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CanvasTest::SetUp()
{
    // Manual time and a scale of 1 keep results independent of the machine's speed and display.
    UiClock::Instance().SetManual(true, true);
    theApp.ScaleX = 1.0f;
    theApp.ScaleY = 1.0f;
    host = std::make_unique<RecordingHost>();
    theApp.m_pMainWnd = host.get();
}

void CanvasTest::TearDown()
{
    pane.reset();
    PumpUntilIdle();
    // Cleared before the host is freed, so that the application keeps no dangling pointer.
    theApp.m_pMainWnd = nullptr;
    host.reset();
    PumpUntilIdle();
}

TestPane* CanvasTest::MakePane(int width, int height, int rows, int columns)
{
    // A repeated call replaces the pane; its windows and records go with it.
    pane = std::make_unique<TestPane>(host.get());
    EXPECT_TRUE(pane->Create(host.get()));
    // The grid is set before the move, so sizing and painting already see it.
    pane->Rows = rows;
    pane->Columns = columns;
    pane->MoveWindow(0, 0, width, height, TRUE);
    pane->ShowWindow(SW_SHOW);
    PumpUntilIdle();
    return pane.get();
}

CVideoDlg* CanvasTest::PopupWindow(int kind)
{
    auto* window = new CVideoDlg("", "", kind == 7 ? "W1" : "", kind);
    EXPECT_TRUE(window->Create(host.get()));
    return window;
}

CVideoDlg* CanvasTest::DockedWindow(const CRect& screenRect, int resizable, int kind)
{
    CVideoDlg* window = PopupWindow(kind);
    EXPECT_EQ(pane->DropWindow(window, screenRect.left, screenRect.top, screenRect.right, screenRect.bottom, 0, 0), 1);
    // Set after the drop, because docking resets it to 0.
    window->Resizable = resizable;
    PumpUntilIdle();
    return window;
}

CRect CanvasTest::ToScreen(const CRect& client)
{
    CRect rect = client;
    rect.OffsetRect(kHostOrigin.x, kHostOrigin.y);
    return rect;
}

POINT CanvasTest::ToScreen(POINT client) { return POINT{client.x + kHostOrigin.x, client.y + kHostOrigin.y}; }
