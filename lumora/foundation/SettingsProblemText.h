#pragma once
// The console's words for why a settings write stored less than it was given,
// from the language table.
#include "lumora/foundation/SettingsWriteProblem.h"

#include <string>

std::wstring TranslatedSettingsProblem(const SettingsWriteProblem& problem);
