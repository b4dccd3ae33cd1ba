#include "lumora/foundation/LanguageTable.h"

#include "lumora/foundation/IniFile.h"

#include <atomic>

namespace {

std::atomic<CLanguageTable*> g_pLanguageTable{nullptr};
std::mutex g_languageTableCreation;

} // namespace

CLanguageTable* CLanguageTable::GetInstance()
{
    CLanguageTable* table = g_pLanguageTable.load(std::memory_order_acquire);
    if (table != nullptr)
        return table;
    std::lock_guard<std::mutex> guard(g_languageTableCreation);
    table = g_pLanguageTable.load(std::memory_order_relaxed);
    if (table == nullptr) {
        table = new CLanguageTable();
        g_pLanguageTable.store(table, std::memory_order_release);
    }
    return table;
}

void CLanguageTable::ReleaseInstance()
{
    std::lock_guard<std::mutex> guard(g_languageTableCreation);
    delete g_pLanguageTable.exchange(nullptr);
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
    return m_texts[key];
}

size_t CLanguageTable::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_texts.size();
}
