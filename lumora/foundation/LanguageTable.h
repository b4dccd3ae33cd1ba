#pragma once
// The UI texts by key, loaded once from the language file of the chosen
// language. Windows on several threads look texts up, and a miss adds the key,
// so every access takes the table's lock.
#include <map>
#include <mutex>
#include <string>

class CLanguageTable {
public:
    static CLanguageTable* GetInstance();
    // Deletes the process-wide table; a later GetInstance makes a new, empty one.
    static void ReleaseInstance();

    // `folder` ends with "/". Language 2 is Chinese, any other English.
    int Load(const std::wstring& folder, int language);
    // A missing key gets an empty text.
    std::wstring Translate(const std::wstring& key);
    size_t GetCount() const;

private:
    CLanguageTable() = default;

    mutable std::mutex m_lock;
    std::map<std::wstring, std::wstring> m_texts;
};
