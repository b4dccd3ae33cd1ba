#pragma once
// The notice that a settings write stored less than it was given: what was not
// saved, then why, in the program's message box. UI thread only.
#include "lumora/foundation/SettingsWriteProblem.h"

#include <string>

// `source` is translated in the context "user", as TarnNotice does.
int SettingsProblemNotice(const std::wstring& source, const SettingsWriteProblem& problem);
