/*
 * Keeps a list of launch requests behind one mutex, so any thread may add to it, copy it or empty
 * it; entries stay in call order until cleared.
 */
#include "platform/ui/ShellExecute.h"

#include <mutex>

namespace {

// SE_ERR_FNF.
constexpr ULONG_PTR kFileNotFound = 2;

std::mutex g_shellMutex;
std::vector<ShellExecuteCall> g_calls;

// A std::wstring must not be built from a null pointer, so a missing argument is recorded as empty
// text.
std::wstring Text(LPCWSTR text) { return text != nullptr ? text : L""; }

} // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show)
{
    std::lock_guard<std::mutex> lock(g_shellMutex);
    g_calls.push_back(ShellExecuteCall{Text(verb), Text(file), Text(parameters), Text(directory), show});
    // ShellExecute results of 32 or less mean failure, so callers see an error.
    return reinterpret_cast<HINSTANCE>(kFileNotFound);
}

std::vector<ShellExecuteCall> RecordedShellExecuteCalls()
{
    std::lock_guard<std::mutex> lock(g_shellMutex);
    // The copy is made while the lock is held, so later calls do not change it.
    return g_calls;
}

void ClearRecordedShellExecuteCalls()
{
    std::lock_guard<std::mutex> lock(g_shellMutex);
    g_calls.clear();
}
