/*
 * Holds one process-wide table of texts, filled from an ini file and read under a lock. If the
 * file cannot be read, Load leaves the earlier texts in place.
 */
#include "lumora/foundation/LanguageTable.h"

#include "lumora/foundation/IniFile.h"
#include "platform/base/ProcessInstance.h"

namespace {

constinit ProcessInstance<CLanguageTable> g_pLanguageTable;

} // namespace

CLanguageTable* CLanguageTable::GetInstance()
{
    return g_pLanguageTable.Get([] { return new CLanguageTable(); });
}

void CLanguageTable::ReleaseInstance()
{
    g_pLanguageTable.Take();
}

int CLanguageTable::Load(const std::wstring& folder, int language)
{
    const std::wstring path = folder + (language == 2 ? L"Language_CHS.ini" : L"Language_ENG.ini");
    CIniFile file;
    if (file.Load(path)) {
        std::lock_guard<std::mutex> guard(m_lock);
        file.Parse(m_texts);
    }
    return 1;
}

std::wstring CLanguageTable::Translate(const std::wstring& key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // operator[] inserts an empty text for an unknown key, so lookups write to the map and raise
    // GetCount.
    return m_texts[key];
}

size_t CLanguageTable::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_texts.size();
}
