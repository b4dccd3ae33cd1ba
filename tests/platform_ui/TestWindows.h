#pragma once
// Windows for tests: one class whose procedure hands each message to a function
// given when the window is made, and records what every window received.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/WinUser.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

class TestWindows {
public:
    // Return a value to answer the message, nothing for default processing.
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    struct Received {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    static HWND Create(DWORD style, RECT rect, HWND parent = nullptr, Handler handler = nullptr,
                       const wchar_t* className = L"CorvaneTest", DWORD exStyle = 0);
    // Registers the test classes once: "CorvaneTest" (black background),
    // "CorvaneTestDbl" (double clicks) and "CorvaneTestHollow" (hollow brush).
    static void RegisterClasses();
    static std::vector<Received>& Log();
    static std::vector<UINT> MessagesOf(HWND window, const std::vector<UINT>& interesting);
    static HeadlessBackend& Headless();

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static std::map<HWND, Handler>& Handlers();
    static Handler& Pending();
};

// Every ui test starts with manual time, the classes registered and an empty log.
#include <gtest/gtest.h>
class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestWindows::RegisterClasses();
        UiClock::Instance().SetManual(true, true);
        TestWindows::Log().clear();
    }
};
