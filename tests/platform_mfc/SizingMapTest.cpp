// The map entries of a non-client press and release and of the sizing loop: each
// message reaches its handler with its arguments unpacked.
#include "MfcTest.h"

#include <vector>

namespace {

// Checks that two non-client button messages and two sizing messages reach their handlers with
// WPARAM and LPARAM already split into a hit code and point, or an edge and rectangle. Each
// handler appends one string to calls, so a single comparison covers both the arguments and the
// order.
class SizingDialog : public CDialog {
public:
    SizingDialog() : CDialog(9001) {}
    std::vector<std::string> calls;

protected:
    void OnNcLButtonDown(UINT hit, CPoint point)
    {
        calls.push_back("down " + std::to_string(hit) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnNcLButtonUp(UINT hit, CPoint point)
    {
        calls.push_back("up " + std::to_string(hit) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnSizing(UINT edge, LPRECT rect)
    {
        calls.push_back("sizing " + std::to_string(edge) + " " + std::to_string(rect->right));
        // The old value is logged first: calls shows 30 while the sender's rectangle ends up with
        // 77.
        rect->right = 77;
    }
    void OnExitSizeMove() { calls.push_back("exit"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SizingDialog, CDialog)
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_SIZING()
ON_WM_EXITSIZEMOVE()
END_MESSAGE_MAP()

} // namespace

class SizingMapTest : public MfcTest {};

TEST_F(SizingMapTest, NonClientButtonsAndTheSizingLoopReachTheirHandlers)
{
    SizingDialog dialog;
    ASSERT_TRUE(dialog.Create(9001));
    RECT proposed{10, 20, 30, 40};
    // MAKELPARAM keeps 16 bits of each coordinate, so -5 travels as 0xFFFB and must be
    // sign-extended, or the handler would see 65531.
    dialog.SendMessage(WM_NCLBUTTONDOWN, HTRIGHT, MAKELPARAM(-5, 300));
    dialog.SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&proposed));
    dialog.SendMessage(WM_EXITSIZEMOVE, 0, 0);
    dialog.SendMessage(WM_NCLBUTTONUP, HTNOWHERE, MAKELPARAM(7, -2));
    // HTRIGHT is 11, WMSZ_RIGHT is 2 and HTNOWHERE is 0.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"down 11 -5,300", "sizing 2 30", "exit", "up 0 7,-2"}));
    EXPECT_EQ(proposed.right, 77) << "the handler changes the proposal in place";
    dialog.DestroyWindow();
}
