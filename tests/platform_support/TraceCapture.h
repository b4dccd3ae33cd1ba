#pragma once
// Turns the trace output on (CORVANE_TRACE) and captures it, on standard error,
// until it is taken; taking it turns the output off again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline void StartTraceCapture()
{
    setenv("CORVANE_TRACE", "1", 1);
    testing::internal::CaptureStderr();
}

inline std::string TakeTraces()
{
    std::string traces = testing::internal::GetCapturedStderr();
    unsetenv("CORVANE_TRACE");
    return traces;
}
