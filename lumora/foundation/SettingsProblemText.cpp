/*
 * Looks up the sentences for the three causes and lets DescribeSettingsProblem pick one and add
 * the system's reason; the lookups run even for Cause::None.
 */
#include "lumora/foundation/SettingsProblemText.h"

#include "lumora/foundation/LanguageTable.h"

std::wstring TranslatedSettingsProblem(const SettingsWriteProblem& problem)
{
    CLanguageTable* language = CLanguageTable::GetInstance();
    return DescribeSettingsProblem(problem, {language->Translate(L"SETTINGS_FILE_UNREADABLE"),
                                             language->Translate(L"SETTINGS_FILE_NOT_WRITTEN"),
                                             language->Translate(L"SETTINGS_KEY_UNUSABLE")});
}
