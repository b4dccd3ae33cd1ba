// A frame holding a static splitter with two form views, resized with the frame.
#include "MfcTest.h"

namespace {

// Builds a frame with a splitter of one row and two columns, then checks how its views are created
// and laid out. The splitter makes each view from its runtime class, which is why the views have
// default constructors and the DYNCREATE macros. LeftView binds its tree in DoDataExchange and
// fills it in OnInitialUpdate.
class LeftView : public CFormView {
    DECLARE_DYNCREATE(LeftView)

public:
    LeftView() : CFormView(9003) {}
    void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, 1051, tree); }
    void OnInitialUpdate() override
    {
        // The base call comes first because the tree must be bound to its window before an item
        // can be inserted.
        CFormView::OnInitialUpdate();
        first = tree.InsertItem(L"Connection", 3, 3);
        tree.SelectItem(first);
        ++initialUpdates;
    }
    CTreeCtrl tree;
    HTREEITEM first = nullptr;
    // Static because the splitter creates the view itself, so the test has no object to watch
    // beforehand.
    static inline int initialUpdates = 0;
};
IMPLEMENT_DYNCREATE(LeftView, CFormView)

class RightView : public CFormView {
    DECLARE_DYNCREATE(RightView)

public:
    RightView() : CFormView(9004) {}
};
IMPLEMENT_DYNCREATE(RightView, CFormView)

class SplitterTest : public MfcTest {};

CRect PaneRect(CWnd* pane)
{
    CRect rect;
    pane->GetWindowRect(&rect);
    return rect;
}

TEST_F(SplitterTest, TwoFormViewsFollowTheFrameWhenItIsResized)
{
    CFrameWnd frame;
    // A popup without border or caption has a client area as large as the window, so pane
    // rectangles can be compared with the frame's screen coordinates.
    ASSERT_TRUE(frame.Create(AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, IDC_ARROW), L"Settings",
                             WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 600)));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&frame, 1, 2));
    LeftView::initialUpdates = 0;
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(LeftView), CSize(300, 500), nullptr));
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(RightView), CSize(500, 500), nullptr));
    // The pane already holds a view, so a second one is refused.
    EXPECT_FALSE(splitter.CreateView(0, 1, RUNTIME_CLASS(RightView), CSize(500, 500), nullptr));
    EXPECT_EQ(LeftView::initialUpdates, 1);
    auto* left = dynamic_cast<LeftView*>(splitter.GetPane(0, 0));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->tree.GetSelectedItem(), left->first);
    PumpUntilIdle();

    frame.MoveWindow(100, 100, 1000, 700);
    PumpUntilIdle();
    const CRect leftRect = PaneRect(splitter.GetPane(0, 0));
    const CRect rightRect = PaneRect(splitter.GetPane(0, 1));
    // The left pane keeps its 300 pixels, 100 to 400; the right one starts after the bar and takes
    // the rest up to 100 + 1000.
    EXPECT_EQ(leftRect, CRect(100, 100, 400, 800));
    EXPECT_EQ(rightRect, CRect(400 + CSplitterWnd::kBar, 100, 1100, 800));

    frame.MoveWindow(100, 100, 600, 300);
    PumpUntilIdle();
    // MoveWindow takes a size, not a corner: 100 + 600 = 700 and 100 + 300 = 400.
    EXPECT_EQ(PaneRect(splitter.GetPane(0, 1)).right, 700);
    EXPECT_EQ(PaneRect(splitter.GetPane(0, 1)).bottom, 400);
    frame.DestroyWindow();
    PumpUntilIdle();
}

} // namespace
