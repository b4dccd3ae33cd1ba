// Native widgets shown over windows (web pages): a placement puts its widget at
// once, and costs the same however many other widgets the windows already carry.
#include "platform/backend/gtk/GtkBackend.h"
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestScene.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vector>

namespace {

GtkBackend& Desktop() { return dynamic_cast<GtkBackend&>(Backend::Get()); }

// Where the widget stands in its parent; (-1, -1) without one.
POINT PlaceOf(GtkWidget* widget)
{
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (parent == nullptr)
        return POINT{-1, -1};
    int x = 0;
    int y = 0;
    gtk_container_child_get(GTK_CONTAINER(parent), widget, "x", &x, "y", &y, nullptr);
    return POINT{x, y};
}

Backend::NativePlacement At(HWND window, int left, int top)
{
    Backend::NativePlacement placement;
    placement.window = window;
    placement.wholeClient = false;
    placement.rect = RECT{left, top, left + 20, top + 10};
    return placement;
}

class GtkNatives : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (GtkWidget* widget : widgets) {
            Desktop().RemoveNative(widget);
            g_object_unref(widget);
        }
        if (window != nullptr)
            DestroyWindow(window);
    }
    GtkWidget* MakeWidget()
    {
        GtkWidget* widget = gtk_drawing_area_new();
        g_object_ref_sink(widget);
        widgets.push_back(widget);
        return widget;
    }

    HWND window = nullptr;
    std::vector<GtkWidget*> widgets;
};

TEST_F(GtkNatives, EachPlacementSyncsOnlyItsOwnWidgetHoweverManyThereAre)
{
    window = TestScene::Create(L"Corvane natives");
    // The window's layer is made at the next pass; the first widget goes in then.
    GtkWidget* first = MakeWidget();
    ASSERT_TRUE(Desktop().PlaceNative(first, At(window, 0, 0)));
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return gtk_widget_get_parent(first) != nullptr; }));
    GtkWidget* layer = gtk_widget_get_parent(first);

    for (const int added : {1, 32, 512}) {
        SCOPED_TRACE(added);
        for (int i = 0; i < added; ++i)
            MakeWidget();
        // No pass runs meanwhile: whatever is synced here is the placements' own cost.
        for (const int round : {0, 1}) {
            const size_t before = Desktop().NativeSyncs();
            for (size_t i = 0; i < widgets.size(); ++i)
                ASSERT_TRUE(Desktop().PlaceNative(widgets[i], At(window, static_cast<int>(i % 16) * 20 + round,
                                                                 static_cast<int>(i / 16) * 10)));
            EXPECT_EQ(Desktop().NativeSyncs() - before, widgets.size()) << "round " << round;
            for (size_t i = 0; i < widgets.size(); i += 97) {
                EXPECT_EQ(gtk_widget_get_parent(widgets[i]), layer) << i;
                const POINT place = PlaceOf(widgets[i]);
                EXPECT_EQ(place.x, static_cast<int>(i % 16) * 20 + round) << i;
                EXPECT_EQ(place.y, static_cast<int>(i / 16) * 10) << i;
            }
        }
    }
}

} // namespace
