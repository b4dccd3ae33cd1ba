// The debugger output goes to standard error as given, wide texts as UTF-8.
#include "platform/base/DebugOutput.h"

#include <gtest/gtest.h>

TEST(DebugOutput, TextsGoToStandardErrorAsGiven)
{
    testing::internal::CaptureStderr();
    OutputDebugStringA("!!!first\n");
    OutputDebugString(L"zweite Zeile \u00e9");
    OutputDebugStringA(nullptr);
    OutputDebugStringW(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "!!!first\nzweite Zeile \xc3\xa9");
}
