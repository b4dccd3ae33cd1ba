#pragma once
// Framework tests run on the headless backend with the UI clock moved by hand; a
// modal loop is driven by the backend's modal script.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/mfc/Afx.h"
#include "platform/ui/UiClock.h"

#include <gtest/gtest.h>

#include <functional>

class MfcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiClock::Instance().SetManual(true, true);
        Headless().SetModalScript({});
        Headless().SetMessageBoxScript(nullptr);
    }
    void TearDown() override
    {
        Headless().SetModalScript({});
        PumpUntilIdle();
    }

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

    // The screen point at the centre of a window.
    static POINT Center(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // Runs `act` once the modal loop of the dialog has started; the loop ends
    // unfinished when it falls idle `idleLimit` times.
    static void DriveModal(std::function<void(HWND)> act, int idleLimit = 3)
    {
        auto idles = std::make_shared<int>(0);
        Headless().SetModalScript({std::move(act), [idles, idleLimit](HWND) { return ++*idles < idleLimit; }});
    }
};
