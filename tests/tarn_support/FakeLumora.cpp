#include "tarn_support/FakeLumora.h"

#include "lumora/vantry/LumoraExports.h"

namespace {

std::string g_calls;
HWND g_parent = nullptr;

void Record(const std::string& line) { g_calls += line + "\n"; }

} // namespace

std::string FakeLumoraCalls() { return g_calls; }

void ResetFakeLumora()
{
    g_calls.clear();
    g_parent = nullptr;
}

HWND FakeLumoraParent() { return g_parent; }

extern "C" {

void InitLumora(int left, int top, int right, int bottom, bool show, HWND parent)
{
    g_parent = parent;
    Record("InitLumora " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
           std::to_string(bottom) + " " + (show ? "1" : "0"));
}

void ShowLumora(bool show) { Record(std::string("ShowLumora ") + (show ? "1" : "0")); }

void ReloginLumora() { Record("ReloginLumora"); }

void UninitLumora() { Record("UninitLumora"); }

} // extern "C"
