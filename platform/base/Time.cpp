/*
 * Supplies tick counts, local time and sleeping from the standard clocks. Two atomic function
 * pointers can replace the tick and wall clocks at run time, while Sleep always waits in real
 * time.
 */
#include "platform/base/Time.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

std::atomic<TickCountSource> g_tickSource{nullptr};
std::atomic<WallClockSource> g_wallSource{nullptr};

} // namespace

void SetTickCountSource(TickCountSource source) { g_tickSource.store(source); }

void SetWallClockSource(WallClockSource source) { g_wallSource.store(source); }

ULONGLONG GetTickCount64()
{
    // Loaded once into a local, so a concurrent reset to null cannot fall between the test and the
    // call.
    if (const TickCountSource source = g_tickSource.load())
        return source();
    using namespace std::chrono;
    return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DWORD GetTickCount()
{
    // Keeps the low 32 bits. Unsigned subtraction still works across a wrap: 200 - 4294967196
    // gives 300 ms.
    return static_cast<DWORD>(GetTickCount64());
}

void GetLocalTime(SYSTEMTIME* out)
{
    using namespace std::chrono;
    const WallClockSource source = g_wallSource.load();
    const long long sinceEpoch =
        source != nullptr ? source() : duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // 1500 ms splits into second 1 and 500 ms; only the seconds go through the time zone
    // conversion.
    const auto seconds = static_cast<std::time_t>(sinceEpoch / 1000);
    const auto ms = sinceEpoch % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    out->wYear = static_cast<WORD>(local.tm_year + 1900);
    out->wMonth = static_cast<WORD>(local.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    out->wDay = static_cast<WORD>(local.tm_mday);
    out->wHour = static_cast<WORD>(local.tm_hour);
    out->wMinute = static_cast<WORD>(local.tm_min);
    out->wSecond = static_cast<WORD>(local.tm_sec);
    out->wMilliseconds = static_cast<WORD>(ms);
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
