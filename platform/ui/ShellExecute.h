#pragma once
// ShellExecuteW: nothing is started on this platform (the programs it is asked
// for, such as the touch keyboard, do not exist here); every call is recorded for
// whoever asks and answers "file not found" (2).
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

struct ShellExecuteCall {
    std::wstring verb;
    std::wstring file;
    std::wstring parameters;
    std::wstring directory;
    int show = 0;
};

HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show);
std::vector<ShellExecuteCall> RecordedShellExecuteCalls();
void ClearRecordedShellExecuteCalls();
