/*
 * Picks the sentence for a problem's cause and, when the error number is not 0, appends the
 * system's text for it in brackets. Cause::None returns before the number is looked at.
 */
#include "lumora/foundation/SettingsWriteProblem.h"

#include "lumora/foundation/TextHelpers.h"

#include <string.h>

std::wstring DescribeSettingsProblem(const SettingsWriteProblem& problem, const SettingsProblemTexts& texts)
{
    std::wstring text;
    switch (problem.cause) {
    case SettingsWriteProblem::Cause::None:
        return {};
    case SettingsWriteProblem::Cause::FileUnreadable:
        text = texts.fileUnreadable;
        break;
    case SettingsWriteProblem::Cause::FileNotWritten:
        text = texts.fileNotWritten;
        break;
    case SettingsWriteProblem::Cause::KeyUnusable:
        text = texts.keyUnusable;
        break;
    }
    if (problem.error != 0) {
        char reason[256];
        // The GNU strerror_r returns its text, which need not lie in `reason`, so the returned
        // pointer is used.
        text += L" (" + Utf8ToWide(::strerror_r(problem.error, reason, sizeof(reason))) + L")";
    }
    return text;
}
