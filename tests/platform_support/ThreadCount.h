#pragma once
// The threads this process runs now: a thread that ended or never started shows in
// the count as surely as one that runs.
#include <filesystem>

inline int ThreadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}
