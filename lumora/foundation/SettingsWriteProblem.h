#pragma once
// Why a writer of the settings file stored less than it was given, so that the
// window where the user acted can say so in words.
#include <string>

struct SettingsWriteProblem {
    enum class Cause {
        None,
        // Corvane.xml did not parse (or was never loaded): it is left as it is.
        FileUnreadable,
        // Corvane.xml could not be written; `error` holds the system's reason.
        FileNotWritten,
        // A password could not be sealed because Corvane.key can be neither read
        // nor made; `error` holds the system's reason. Everything else was saved.
        KeyUnusable,
    };
    Cause cause = Cause::None;
    int error = 0;
};

// The program's own sentences for each cause, already translated.
struct SettingsProblemTexts {
    std::wstring fileUnreadable;
    std::wstring fileNotWritten;
    std::wstring keyUnusable;
};

// The cause in words, with the system's reason in brackets when there is one;
// empty for Cause::None.
std::wstring DescribeSettingsProblem(const SettingsWriteProblem& problem, const SettingsProblemTexts& texts);
