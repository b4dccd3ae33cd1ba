// Draws the kit's test form on the headless backend and saves it as PNG:
//   platform_soui_render OUT.png
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform_soui_gtk/TestForm.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: platform_soui_render OUT.png\n");
        return 2;
    }
    HeadlessBackend* headless = HeadlessBackend::Current();
    if (headless == nullptr) {
        std::fprintf(stderr, "platform_soui_render: needs CORVANE_BACKEND=headless\n");
        return 2;
    }
    auto form = TestForm::Open();
    PumpUntilIdle();
    const bool saved = form != nullptr && headless->SaveWindowPng(form->m_hWnd, argv[1]);
    form.reset();
    PumpUntilIdle();
    return saved ? 0 : 1;
}
