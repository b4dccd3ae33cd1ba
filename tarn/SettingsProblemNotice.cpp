/*
 * Translates the headline and the three possible causes, lets DescribeSettingsProblem turn the
 * problem into text with them, and returns the message box's result.
 */
#include "tarn/SettingsProblemNotice.h"

#include "platform/soui/SApplication.h"
#include "tarn/TarnMessageBox.h"

int SettingsProblemNotice(const std::wstring& source, const SettingsWriteProblem& problem)
{
    const auto tr = [](const wchar_t* text) { return SOUI::SApplication::getSingleton().tr(text, L"user"); };
    const SettingsProblemTexts causes{tr(L"settings file unreadable"), tr(L"settings file not written"),
                                      tr(L"settings key unusable")};
    return TarnMessageBox(tr(source.c_str()) + L"\n" + DescribeSettingsProblem(problem, causes), L"", MB_OK);
}
