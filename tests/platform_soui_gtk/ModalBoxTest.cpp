// A kit message box on the X display, asked for without an owner from a click on
// the active form, as the program asks for its notices: one click on its OK ends
// it, no window of it stays mapped, the form gets the keyboard back and the box
// carries the form's title. The cases run without a window manager and with one
// (run-on-xvfb starts openbox for the suite UnderWindowManager).
#include "platform/soui/SEdit.h"
#include "platform/soui/SMessageBoxImpl.h"
#include "platform/soui/StockEvents.h"
#include "platform_gtk/ModalBoxDriver.h"
#include "platform_gtk/TestDesktop.h"
#include "platform_soui_gtk/TestForm.h"

#include <gtest/gtest.h>

#include <memory>

using namespace SOUI;

namespace {

// The box (320 x 160) at the centre of run-on-xvfb's screen is 480, 432 - 800, 592.
constexpr RECT kUnderBox{440, 400, 840, 640};
constexpr POINT kInBox{484, 436};
constexpr uint32_t kBoxColour = 0x0F2039;

class KitModalBox : public ::testing::Test {
protected:
    void OneClickOnOkEndsTheBoxAndTheFormTakesTheTypingBack()
    {
        auto form = TestForm::Open();
        ASSERT_NE(form, nullptr);
        // Under the box, which shows at the desktop's centre, as the log-in window is.
        SetWindowPos(form->m_hWnd, nullptr, kUnderBox.left, kUnderBox.top, kUnderBox.right - kUnderBox.left,
                     kUnderBox.bottom - kUnderBox.top, SWP_NOZORDER);
        SetForegroundWindow(form->m_hWnd);
        auto* field = form->FindChildByName2<SEdit>(L"zone");
        field->SetWindowText(L"");
        field->SetFocus();
        const std::string formWindow = ModalBoxDriver::ShownWithTheKeyboard();
        ASSERT_FALSE(formWindow.empty()) << "the form did not show with the keyboard";

        SWindow* login = form->FindChildByName(L"login");
        ASSERT_NE(login, nullptr);
        SMessageBoxImpl* open = nullptr;
        int answer = 0;
        std::unique_ptr<ModalBoxDriver> driver;
        login->subscribeEvent(EventCmd::EventID, SSubscriber([&](EventArgs*) {
            SMessageBoxImpl box(L"LAYOUT:BOX");
            open = &box;
            answer = box.MessageBox(nullptr, L"Zone ID cannot be empty", L"", MB_OK);
            open = nullptr;
            driver->Ended();
            return true;
        }));
        // The form is a popup without frame: its client area is the whole window.
        const RECT button = login->GetWindowRect();
        const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        driver = std::make_unique<ModalBoxDriver>(formWindow, centre, TestForm::kBoxOk, kInBox, kBoxColour, [&] {
            if (open != nullptr)
                open->EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(driver->Finish()) << "the box did not end";
        ASSERT_TRUE(driver->BoxShown()) << "no box showed";
        driver->ExpectEndedByOneClick(formWindow, "Kit form", answer,
                                      [&] { return field->GetWindowText(); });
    }
};

class KitModalBoxUnderWindowManager : public KitModalBox {};

} // namespace

TEST_F(KitModalBox, OneClickOnOkEndsTheBoxAndTheFormTakesTheTypingBack)
{
    OneClickOnOkEndsTheBoxAndTheFormTakesTheTypingBack();
}

TEST_F(KitModalBoxUnderWindowManager, OneClickOnOkEndsTheBoxAndTheFormTakesTheTypingBack)
{
    ASSERT_TRUE(TestDesktop::Run("xprop -root _NET_SUPPORTING_WM_CHECK").output.find("window id") != std::string::npos)
        << "no window manager runs";
    OneClickOnOkEndsTheBoxAndTheFormTakesTheTypingBack();
}
