// The debugger output goes to standard error as given, wide texts as UTF-8, when
// CORVANE_TRACE asks for it, and nowhere otherwise.
#include "platform/base/DebugOutput.h"

#include "tests/platform_support/TraceCapture.h"

#include <gtest/gtest.h>

TEST(DebugOutput, TextsGoToStandardErrorAsGiven)
{
    StartTraceCapture();
    OutputDebugStringA("!!!first\n");
    OutputDebugString(L"zweite Zeile \u00e9");
    OutputDebugStringA(nullptr);
    OutputDebugStringW(nullptr);
    EXPECT_EQ(TakeTraces(), "!!!first\nzweite Zeile \xc3\xa9");
}

TEST(DebugOutput, TextsGoNowhereUnlessAskedFor)
{
    for (const char* value : {static_cast<const char*>(nullptr), "", "0"}) {
        SCOPED_TRACE(value == nullptr ? "unset" : value);
        if (value == nullptr)
            unsetenv("CORVANE_TRACE");
        else
            setenv("CORVANE_TRACE", value, 1);
        testing::internal::CaptureStderr();
        OutputDebugStringA("!!!CVideoDlg::~CVideoDlg()\n");
        OutputDebugString(L"####top:0;bottom:0;left:0;right:0");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    unsetenv("CORVANE_TRACE");
}
