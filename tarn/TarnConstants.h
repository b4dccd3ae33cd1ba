#pragma once
// The main program's process-wide constants.
#include "platform/base/WinTypes.h"

#include <array>

// Sent by the log-in window to the main window when a log-in has ended; registered
// before main runs.
extern const UINT LoginDoneMessage;

struct LoginStepText {
    int code;
    const wchar_t* text;
};
// The log-in steps' texts: translator sources of the context "user".
extern const std::array<LoginStepText, 8> LoginStepTexts;

// The address pages treat this like an empty address.
constexpr const wchar_t* kEmptyAddress = L"0.0.0.0";

// Window ids that the windows' events carry as their sender's id.
constexpr int kMainWindowId = 1000;
constexpr int kLoginWindowId = 2000;
