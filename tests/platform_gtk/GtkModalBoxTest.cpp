// The console's message box on the X display, opened by a click on a dialog's
// button: one click on its OK ends it, no window of it stays mapped, the dialog
// gets the keyboard back and the box, untitled, carries the dialog's title. The
// cases run without a window manager and with one (run-on-xvfb starts openbox for
// the suite UnderWindowManager).
#include "lumora/foundation/CustomMessageBox.h"
#include "platform/ui/controls/DialogTemplate.h"
#include "platform_gtk/ModalBoxDriver.h"
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestDialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The box (729 x 450) at the centre of run-on-xvfb's screen is 275, 287 - 1004, 737;
// the dialog placed here lies under part of it.
constexpr POINT kUnderBox{300, 300};
constexpr POINT kInBox{320, 320};
constexpr uint32_t kBoxColour = 0x0F2039;

std::wstring TextOf(HWND window)
{
    wchar_t buffer[256] = {};
    GetWindowText(window, buffer, 256);
    return buffer;
}

// Where the box of one button puts its OK: centred, 130 pixels above its bottom.
POINT OkOfTheCustomBox()
{
    const auto box = DialogTemplate::Load(177);
    const RECT size = DialogTemplate::ToPixels(RECT{0, 0, box->units.cx, box->units.cy});
    return POINT{(size.right - 220) / 2 + 110, size.bottom - 130 + 40};
}

class ConsoleModalBox : public ::testing::Test {
protected:
    void OneClickOnOkEndsTheBoxAndTheDialogTakesTheTypingBack()
    {
        auto dialog = TestDialog::Open();
        ASSERT_NE(dialog, nullptr);
        const HWND window = dialog->GetSafeHwnd();
        // Under the box, which shows at the desktop's centre.
        SetWindowPos(window, nullptr, kUnderBox.x, kUnderBox.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const HWND edit = GetDlgItem(window, TestDialog::kEdit);
        SetWindowText(edit, L"");
        SetFocus(edit);
        const std::string dialogWindow = ModalBoxDriver::ShownWithTheKeyboard();
        ASSERT_FALSE(dialogWindow.empty()) << "the dialog did not show with the keyboard";

        CCustomMessageBox* open = nullptr;
        INT_PTR answer = 0;
        std::unique_ptr<ModalBoxDriver> driver;
        dialog->onPress = [&] {
            CCustomMessageBox box(L"The preset was saved", L"", 1, dialog.get());
            open = &box;
            answer = box.DoModal();
            open = nullptr;
            driver->Ended();
        };
        RECT press{};
        RECT place{};
        GetWindowRect(GetDlgItem(window, TestDialog::kPress), &press);
        GetWindowRect(window, &place);
        const POINT centre{(press.left + press.right) / 2 - place.left, (press.top + press.bottom) / 2 - place.top};
        driver = std::make_unique<ModalBoxDriver>(dialogWindow, centre, OkOfTheCustomBox(), kInBox, kBoxColour, [&] {
            if (open != nullptr)
                open->EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(driver->Finish()) << "the box did not end";
        ASSERT_TRUE(driver->BoxShown()) << "no box showed";
        driver->ExpectEndedByOneClick(dialogWindow, "Form", answer, [&] { return TextOf(edit); });
        dialog->DestroyWindow();
    }
};

class ConsoleModalBoxUnderWindowManager : public ConsoleModalBox {};

} // namespace

TEST_F(ConsoleModalBox, OneClickOnOkEndsTheBoxAndTheDialogTakesTheTypingBack)
{
    OneClickOnOkEndsTheBoxAndTheDialogTakesTheTypingBack();
}

TEST_F(ConsoleModalBoxUnderWindowManager, OneClickOnOkEndsTheBoxAndTheDialogTakesTheTypingBack)
{
    ASSERT_TRUE(TestDesktop::Run("xprop -root _NET_SUPPORTING_WM_CHECK").output.find("window id") != std::string::npos)
        << "no window manager runs";
    OneClickOnOkEndsTheBoxAndTheDialogTakesTheTypingBack();
}
