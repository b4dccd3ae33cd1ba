#pragma once
// The application log: one time-stamped line per event, appended to the file of
// this start of the library. Without a path every line is dropped.
#include "platform/base/Sync.h"

#include <string>

class CAppLogFile {
public:
    static CAppLogFile* GetInstance();
    // Deletes the process-wide log; a later line makes a new one with an empty path.
    static void ReleaseInstance();

    void SetPath(const std::wstring& path);
    std::wstring GetPath();
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    CAppLogFile() = default;

    CRITICAL_SECTION m_lock;
    std::wstring m_path;
};

// The finer trace log has no file: it accepts every call and writes nothing.
void WriteLevelLog(const char* sourceFile, const char* function, int line, int level, const char* format, ...);
