// Draws a window of the desktop tests on the headless backend and saves it as PNG:
//   platform_gtk_render scene|dialog OUT.png
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform_gtk/TestDialog.h"
#include "platform_gtk/TestScene.h"

#include <cstdio>
#include <string>

// Exits with 0 when the picture is saved, 1 when the window could not be made or saved, and 2 for
// wrong arguments or another backend.
int main(int argc, char** argv)
{
    // Any other argument count leads to the usage text, so argv[2] exists further down.
    const std::string what = argc == 3 ? argv[1] : "";
    if (what != "scene" && what != "dialog") {
        std::fprintf(stderr, "usage: platform_gtk_render scene|dialog OUT.png\n");
        return 2;
    }
    HeadlessBackend* headless = HeadlessBackend::Current();
    if (headless == nullptr) {
        std::fprintf(stderr, "platform_gtk_render: needs CORVANE_BACKEND=headless\n");
        return 2;
    }
    std::unique_ptr<TestDialog> dialog;
    HWND window = nullptr;
    if (what == "scene") {
        window = TestScene::Create(L"Corvane scene");
    } else if ((dialog = TestDialog::Open())) {
        window = dialog->GetSafeHwnd();
    }
    // The window paints when its messages are handled, which must happen before the picture is
    // saved.
    PumpUntilIdle();
    const bool saved = window != nullptr && headless->SaveWindowPng(window, argv[2]);
    if (dialog)
        dialog->DestroyWindow();
    return saved ? 0 : 1;
}
