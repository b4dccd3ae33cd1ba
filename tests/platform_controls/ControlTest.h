#pragma once
// Standard controls on the headless backend, children of a host window that
// records what they tell it.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/controls/Controls.h"

#include <gtest/gtest.h>

#include <vector>

struct Told {
    UINT message;
    int id;
    UINT code;
    WPARAM wParam;
    LPARAM lParam;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }
    // A visible child control of the host, in host client coordinates.
    HWND Make(const wchar_t* className, const wchar_t* text, DWORD style, RECT rect, int id, DWORD exStyle = 0);
    static POINT Center(HWND window);
    static POINT At(HWND window, int x, int y);
    static void Click(POINT screen);
    // The WM_COMMAND codes the host got from one control.
    std::vector<UINT> Commands(int id) const;
    std::vector<UINT> Notifications(int id) const;

    HWND host = nullptr;
    static std::vector<Told>* told;

private:
    static LRESULT HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<Told> m_told;
};
