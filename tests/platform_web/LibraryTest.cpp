// The module bound by name: a missing module or name means no engine, reported
// once per name, and every call answers its empty result.
#include "platform/web/WkeLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Opens a separate WkeLibrary object in each case: from a path that does not exist, from a module
// that lacks one name, and through Open, which finds the module itself. The names handed to the
// report callback are compared with AllNames, which expands the same CORVANE_WKE_FUNCTIONS table
// the library is declared from. ExpectEmptyAnswers makes the calls that must give null, false or
// zero while the library is not usable.
std::vector<std::string> AllNames()
{
    return {
#define CORVANE_WKE_NAME(name, result, arguments) #name,
        CORVANE_WKE_FUNCTIONS(CORVANE_WKE_NAME)
#undef CORVANE_WKE_NAME
    };
}

void ExpectEmptyAnswers(WkeLibrary& library)
{
    EXPECT_EQ(library.wkeCreateWebView(), nullptr);
    // A made-up handle that points at no object, so the calls below must answer without looking
    // into it.
    const auto view = reinterpret_cast<wkeWebView>(0x10);
    library.wkeLoadURL(view, "http://127.0.0.210/");
    library.wkeSetHandle(view, nullptr);
    library.wkeDestroyWebView(view);
    EXPECT_EQ(library.wkeGetViewDC(view), nullptr);
    EXPECT_FALSE(library.wkeFireMouseEvent(view, 0x201, 1, 1, 0));
    EXPECT_FALSE(library.wkeFireMouseWheelEvent(view, 1, 1, 120, 0));
    EXPECT_FALSE(library.wkeFireKeyDownEvent(view, 13, 0, false));
    EXPECT_FALSE(library.wkeFireKeyUpEvent(view, 13, 0, false));
    EXPECT_FALSE(library.wkeFireKeyPressEvent(view, 'a', 0, false));
    const wkeRect caret = library.wkeGetCaret(view);
    EXPECT_EQ(caret.x + caret.y + caret.w + caret.h, 0);
    EXPECT_EQ(library.wkeGetCursorInfoType(view), 0);
    EXPECT_EQ(library.wkeToStringW(nullptr), nullptr);
}

TEST(WkeLibraryTest, AnAbsentModuleReportsEveryNameOnceAndAnswersEmpty)
{
    WkeLibrary library;
    std::vector<std::string> reported;
    EXPECT_FALSE(library.OpenFrom("/nonexistent/libcorvane_web.so", [&](const char* name) { reported.push_back(name); }));
    // Comparing the vectors fixes the order as well as the count: each name comes once, in table
    // order.
    EXPECT_EQ(reported, AllNames());
    EXPECT_FALSE(library.Usable());
    ExpectEmptyAnswers(library);
    // Only the first opening loads and reports.
    EXPECT_FALSE(library.OpenFrom("/nonexistent/libcorvane_web.so", [&](const char* name) { reported.push_back(name); }));
    EXPECT_EQ(reported.size(), AllNames().size());
}

TEST(WkeLibraryTest, AModuleLackingOneNameReportsOnlyThatOneAndIsNotUsable)
{
    WkeLibrary library;
    std::vector<std::string> reported;
    EXPECT_FALSE(library.OpenFrom(CORVANE_WEB_PARTIAL_MODULE, [&](const char* name) { reported.push_back(name); }));
    // One missing name turns the whole library off: the calls whose names were found answer empty
    // as well.
    EXPECT_EQ(reported, std::vector<std::string>{"wkeGetCaret"});
    EXPECT_FALSE(library.Usable());
    ExpectEmptyAnswers(library);
}

TEST(WkeLibraryTest, TheBuiltModuleIsFoundAndUsableUntilShutDown)
{
    WkeLibrary library;
    std::vector<std::string> reported;
    EXPECT_TRUE(library.Open([&](const char* name) { reported.push_back(name); }));
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(library.Usable());
    const wkeWebView view = library.wkeCreateWebView();
    EXPECT_NE(view, nullptr);
    library.wkeDestroyWebView(view);
    library.Shutdown();
    // After Shutdown the object answers like one that never opened, so views have to be destroyed
    // before it.
    EXPECT_FALSE(library.Usable());
    EXPECT_EQ(library.wkeCreateWebView(), nullptr);
}

} // namespace
