// Positions and sizes from the server at the ends of the 32-bit range: every
// rectangle the pane makes of them is worked out without overflow and clipped to
// the pane's coordinate range, and what goes back to the server fits its fields.
#include "VideoWallSupport.h"

#include "lumora/walls/WallGeometry.h"

#include <climits>

namespace {

// Both ends of the int range with their neighbours, the values around zero, and half the maximum,
// whose double still just fits. They are held in 64 bits so that the tests can add two of them.
const long long kValues[] = {INT_MIN, INT_MIN + 1LL, -1, 0, 1, INT_MAX / 2, INT_MAX - 1LL, INT_MAX};

std::string Number(long long value) { return std::to_string(value); }

// A 2 x 2 vscene wall whose layout "L" holds composite screens and windows with `v`
// in each position and size, on a wall of `units` units a side.
std::string HostileVScenes(long long v, long long units)
{
    // The line break inside the raw string is plain white space to a JSON reader. Each placeholder
    // occurs once.
    const std::string window = R"({"name": "%N", "tx": "EncA", "hstart": %H, "vstart": %V, "hsize": %W,
                                  "vsize": %S, "layerseq": 1, "mode": "overlay"})";
    // Each key is replaced at its first occurrence, the name first, so a name must not contain a
    // later placeholder. A key missing from the template would make replace throw.
    const auto make = [&](const std::string& name, long long h, long long vs, long long w, long long s) {
        std::string text = window;
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"%N", name}, {"%H", Number(h)}, {"%V", Number(vs)}, {"%W", Number(w)}, {"%S", Number(s)}})
            text.replace(text.find(key), key.size(), value);
        return text;
    };
    // The value goes into the position, into the size, and into both. The last is the case where
    // start plus size leaves the int range.
    const std::string windows = "[" + make("At", v, v, 100, 100) + ", " + make("Big", 0, 0, v, v) + ", " +
                                make("Both", v, v, v, v) + "]";
    // Takes row before column. The five calls below apply the same idea to screens: "Plain" is an
    // ordinary one, so there just its windows are extreme; the others push the column, the row,
    // the span, or everything at once.
    const auto screen = [&](const std::string& name, long long rowpos, long long colpos, long long rownum,
                            long long colnum) {
        return R"({"name": ")" + name + R"(", "screenseq": 1, "maxwinsnum": 4, "rownum": )" + Number(rownum) +
               R"(, "colnum": )" + Number(colnum) + R"(, "rowpos": )" + Number(rowpos) + R"(, "colpos": )" +
               Number(colpos) + R"(, "overlay": 1, "tx": "EncA", "windows": )" + windows + "}";
    };
    // The pane addresses this as "Edge-L", the wall's name and the layout's joined by a hyphen.
    return R"([{"name": "Edge", "n": 2, "m": 2, "sequence": 1, "hsize": )" + Number(units) + R"(, "vsize": )" +
           Number(units) + R"(, "rxArray": [[{"devName": "V1"}]], "layouts": [{"name": "L", "compositescreens": [)" +
           screen("Plain", 0, 0, 1, 1) + ", " + screen("Col", 0, v, 1, 1) + ", " + screen("Row", v, 0, 1, 1) + ", " +
           screen("Span", 0, 0, v, v) + ", " + screen("RX_Far", v, v, v, v) + "]}]}]";
}

// The same three combinations for a wall measured in cells. The windows are named G0 to G2 by
// index, the names the test asks for.
std::string HostileWScene2(long long v)
{
    std::string windows;
    // Each entry lists column, row, width and height.
    const std::vector<std::vector<long long>> entries = {{v, v, 1, 1}, {0, 0, v, v}, {v, v, v, v}};
    for (size_t i = 0; i < entries.size(); ++i)
        windows += std::string(i == 0 ? "" : ", ") + R"({"name": "G)" + std::to_string(i) + R"(", "tx": "EncA",
                   "hstart": )" + Number(entries[i][0]) + R"(, "vstart": )" + Number(entries[i][1]) +
                   R"(, "hsize": )" + Number(entries[i][2]) + R"(, "vsize": )" + Number(entries[i][3]) + "}";
    return R"([{"name": "Edge-W", "n": 2, "m": 2, "hsize": 1920, "vsize": 1080, "windows": [)" + windows + "]}]";
}

// Clipped, then inset or grown by a few pixels at most.
void ExpectClipped(const CRect& rect)
{
    // The 8 pixels allow for insets and outlines applied after clipping. The sum is in 64 bits,
    // and so is its negative.
    const long long reach = kPaneCoordinateLimit + 8;
    for (long long edge : {rect.left, rect.top, rect.right, rect.bottom}) {
        EXPECT_LE(edge, reach) << testing::PrintToString(rect);
        EXPECT_GE(edge, -reach) << testing::PrintToString(rect);
    }
}

void ExpectClipped(const std::vector<CRect>& rects)
{
    for (const CRect& rect : rects)
        ExpectClipped(rect);
}

} // namespace

// Runs three wall sizes against eight values. It does not ask where a rectangle should be, just
// that each one stays within the pane's coordinate range and that each call returns. A window that
// is not found is as good a result as a clipped one.
TEST_F(VideoWallTest, ServerNumbersAtTheIntLimitsGiveClippedRectanglesOnAVsceneWall)
{
    for (long long units : {1LL, 1920LL, static_cast<long long>(INT_MAX)}) {
        for (long long v : kValues) {
            SCOPED_TRACE("value " + Number(v) + ", wall of " + Number(units) + " units");
            // Loaded again for each value, so nothing of the previous one is left in the model.
            Model().SetVSceneJson(HostileVScenes(v, units).c_str());
            SetLocked("Edge-L", true);
            MakePane(e_DevKind_VScene, "Edge-L");
            ExpectClipped(pane->GetScreenCells());
            ExpectClipped(pane->GetScreenRects());
            // The map is filled while the cells are worked out, so this comes after
            // GetScreenCells.
            for (const auto& entry : pane->WindowRectMap)
                ExpectClipped(entry.Rect);
            for (const char* screen : {"Plain", "Col", "Row", "Span", "RX_Far"}) {
                for (const char* window : {"At", "Big", "Both"}) {
                    SCOPED_TRACE(std::string(screen) + " " + window);
                    CRect rect;
                    // May be false for an extreme window; then there is no rectangle to check or
                    // convert.
                    if (pane->GetStoredWindowRect(screen, window, rect)) {
                        ExpectClipped(rect);
                        int x = 0, y = 0, w = 0, h = 0;
                        // The numbers are not compared here; the conversion just has to get
                        // through.
                        pane->PaneRectToWall(screen, rect, x, y, w, h);
                    }
                    CRect fit;
                    // `fit` starts empty and passes unchanged if the call finds nothing to fit.
                    pane->GetFitRect(screen, window, fit);
                    ExpectClipped(fit);
                    ExpectClipped(pane->GetScreenRectByName(window));
                    CRect stored;
                    pane->IsOutsideStoredWindow(window, CRect(10, 10, 50, 50), stored);
                    ExpectClipped(stored);
                }
            }
            CRect found;
            CRect shifted;
            // One probe in the first cell and one in the last, which start at (0, 0) and (200,
            // 150).
            for (const CRect& probe : {CRect(10, 10, 50, 50), CRect(300, 200, 390, 290)}) {
                pane->FindStoredWindowAt(true, probe, found);
                ExpectClipped(found);
                pane->FindScreenForRect(probe, found, shifted);
                ExpectClipped(found);
                ExpectClipped(shifted);
            }
            // RDW_UPDATENOW paints before the call returns, so the drawing code meets these very
            // numbers and not those of the next round.
            pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            PumpUntilIdle();
        }
    }
}

TEST_F(VideoWallTest, ServerNumbersAtTheIntLimitsGiveClippedRectanglesOnAWscene2Wall)
{
    for (long long v : kValues) {
        SCOPED_TRACE("value " + Number(v));
        Model().SetFSceneJson(HostileWScene2(v).c_str());
        MakePane(e_DevKind_WScene2, "Edge-W");
        ExpectClipped(pane->GetScreenCells());
        for (const char* window : {"G0", "G1", "G2"})
            ExpectClipped(pane->GetScreenRectByName(window));
        // The count itself is not compared; this runs the overlap test of extreme windows against
        // each cell.
        for (const CRect& cell : pane->GetScreenCells())
            pane->CountWindowsOverCell(cell);
        CRect snap;
        int column = 0, row = 0, columns = 0, rows = 0;
        // Nearly the size of the pane, so the rectangle overlaps all four cells.
        pane->ComputeSnapRect(CRect(10, 10, 390, 290), snap, column, row, columns, rows);
        ExpectClipped(snap);
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpUntilIdle();
    }
}

// Calls the geometry functions directly, without a pane, on all 64 pairs of values.
TEST(WallGeometry, AreasAndEdgesAtTheIntLimitsAreClipped)
{
    for (long long a : kValues) {
        for (long long b : kValues) {
            SCOPED_TRACE(Number(a) + " " + Number(b));
            // Loses nothing, as each value in the list lies in the int range.
            const int first = static_cast<int>(a);
            const int second = static_cast<int>(b);
            ExpectClipped(AreaFullRect(VideoWallConfig{"A", first, second, first, second}, 200, 150));
            ExpectClipped(AreaFullRect(VideoWallConfig{"B", second, second, first, first}, INT_MAX, INT_MAX));
            ExpectClipped(PaneRect(CellEdge(a, second), CellEdge(b, first), ScaleToPane(a + b, second, INT_MAX),
                                   ScaleToPane(a + b, INT_MAX, 1)));
            // The last argument is the divisor and is kept above zero here.
            const long long back = ScaleToWall(a, second > 0 ? second : 1, first > 0 ? first : 1);
            // `back` may be far outside 32 bits; narrowing must stop at the nearer end and not
            // wrap round.
            EXPECT_EQ(WallNumber(back), std::clamp(back, static_cast<long long>(INT_MIN),
                                                   static_cast<long long>(INT_MAX)));
        }
    }
    // An ordinary area to show that clipping leaves normal input alone: two columns of 200 pixels
    // and one row of 150, starting at the second row.
    EXPECT_EQ(AreaFullRect(VideoWallConfig{"C", 1, 2, 1, 0}, 200, 150), CRect(0, 150, 400, 300));
    // Numbers for the server stop at the ends of its 32-bit fields; pane lengths are
    // clipped before they are scaled back to wall units.
    EXPECT_EQ(WallNumber(INT_MAX + 1LL), INT_MAX);
    EXPECT_EQ(WallNumber(INT_MIN - 1LL), INT_MIN);
    // A number that fits passes unchanged, sign included.
    EXPECT_EQ(WallNumber(-5), -5);
    EXPECT_EQ(ScaleToWall(INT_MAX, INT_MAX, 1), kPaneCoordinateLimit * INT_MAX);
    // The length is cut to the limit first and then multiplied by 1920 / 200, that is 9.6 units a
    // pixel. Scaling first would give a far larger number.
    EXPECT_EQ(ScaleToWall(INT_MIN, 1920, 200), -kPaneCoordinateLimit * 1920 / 200);
}
