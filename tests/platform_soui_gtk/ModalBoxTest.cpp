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

std::string Joined(const std::vector<std::string>& windows)
{
    std::string text;
    for (const std::string& window : windows)
        text += window + " ";
    return text;
}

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
        std::string formWindow;
        ASSERT_TRUE(TestDesktop::PumpUntil([&] {
            const std::vector<std::string> mapped = ModalBoxDriver::MappedWindows();
            formWindow = mapped.size() == 1 ? mapped[0] : "";
            return !formWindow.empty() && ModalBoxDriver::FocusedWindow() == formWindow;
        }, 20000)) << "the form did not show with the keyboard";

        SWindow* login = form->FindChildByName(L"login");
        ASSERT_NE(login, nullptr);
        SMessageBoxImpl* open = nullptr;
        int answer = 0;
        std::string title;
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
        driver = std::make_unique<ModalBoxDriver>(formWindow, centre, TestForm::kBoxOk, kInBox, [&] {
            if (open != nullptr)
                open->EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(driver->Finish()) << "the box did not end";
        ASSERT_TRUE(driver->BoxShown()) << "no box showed";
        EXPECT_EQ(driver->BoxTitle(), "Kit form") << "an untitled box carries its owner's title";
        EXPECT_EQ(driver->ProbedColour(), kBoxColour) << "the box is not above the form";
        EXPECT_TRUE(driver->BoxTookTheKeyboard()) << "the keyboard is at " << ModalBoxDriver::FocusedWindow();
        EXPECT_FALSE(driver->Stuck()) << "the box stayed after one click on its OK";
        EXPECT_EQ(answer, driver->Stuck() ? IDCANCEL : IDOK);

        EXPECT_TRUE(TestDesktop::PumpUntil(
            [&] { return ModalBoxDriver::MappedWindows() == std::vector<std::string>{formWindow}; }))
            << "mapped: " << Joined(ModalBoxDriver::MappedWindows()) << "form: " << formWindow;
        EXPECT_TRUE(TestDesktop::PumpUntil([&] { return ModalBoxDriver::FocusedWindow() == formWindow; }))
            << "the keyboard is at " << ModalBoxDriver::FocusedWindow();
        ModalBoxDriver::Type("zone7");
        EXPECT_TRUE(TestDesktop::PumpUntil([&] { return field->GetWindowText() == L"zone7"; }))
            << "the field holds " << field->GetWindowText().size() << " characters";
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
