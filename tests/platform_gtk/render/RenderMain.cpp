// Draws the test scene on the headless backend and saves it as PNG:
//   platform_gtk_render OUT.png
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform_gtk/TestScene.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: platform_gtk_render OUT.png\n");
        return 2;
    }
    HeadlessBackend* headless = HeadlessBackend::Current();
    if (headless == nullptr) {
        std::fprintf(stderr, "platform_gtk_render: needs CORVANE_BACKEND=headless\n");
        return 2;
    }
    HWND window = TestScene::Create(L"Corvane scene");
    PumpUntilIdle();
    return window != nullptr && headless->SaveWindowPng(window, argv[1]) ? 0 : 1;
}
