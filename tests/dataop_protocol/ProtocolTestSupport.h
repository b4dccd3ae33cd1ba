#pragma once
// Helpers of the protocol tests: short clocks, the application log as a record of
// what reached the reply dispatch, and the process's thread count.
#include "lumora/dataop/NetTimings.h"
#include "tests/platform_support/ThreadCount.h"
#include "tests/platform_support/WaitUntil.h"

#include <functional>
#include <string>
#include <vector>

// Timings scaled down so that silence, keep-alive and reconnection happen in a second.
NetTimings FastTimings();

// Points the application log at a fresh file for the lifetime of the object.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const;
    // The replies that reached the dispatch hook unrecognised, in order.
    std::vector<std::string> UnknownReplies() const;
    bool WaitForUnknownReplies(size_t count, int timeoutMs) const;

private:
    std::string m_path;
};
