/*
 * Defines the log-in message's id, for which RegisterWindowMessageW gives the same number to each
 * caller passing the same string within a session, and the table pairing step codes with texts.
 */
#include "tarn/TarnConstants.h"

#include "platform/ui/WinUser.h"

const UINT LoginDoneMessage = RegisterWindowMessageW(L"{B5EC5301-EDE0-41DB-A3C6-A0791E69E32A}");

const std::array<LoginStepText, 8> LoginStepTexts = {{
    {0, L"login process begin"},
    {1, L"login process user auth begin"},
    {2, L"login process user auth success"},
    {3, L"login process user auth failed"},
    {4, L"login process get info"},
    {5, L"login process get info success"},
    {6, L"login process get info failed"},
    {255, L"login process end"},
}};
