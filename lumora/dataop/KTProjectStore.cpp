#include "lumora/dataop/KTProjectStore.h"

#include "lumora/dataop/KTDataTable.h"
#include "lumora/foundation/AppLogFile.h"
#include "platform/base/ProcessInstance.h"

namespace {

// Never deleted: it lives until the process ends.
constinit ProcessInstance<KTProjectStore> g_pKTProjectStore;

} // namespace

KTProjectStore* KTProjectStore::GetInstance()
{
    return g_pKTProjectStore.Get([] {
        auto* store = new KTProjectStore();
        store->Reset();
        return store;
    });
}

void KTProjectStore::Reset()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        LearnedCodes.clear();
        Variables.clear();
    }
    KTDataTable::GetInstance()->Reset();
}

bool KTProjectStore::SetLogin(const std::wstring& user, const std::wstring& password)
{
    if (user.size() > MaxLoginLength || password.size() > MaxLoginLength) {
        CAppLogFile::GetInstance()->Print("binary protocol log-in refused: user or password longer than %zu characters",
                                          MaxLoginLength);
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    LoginUser = user;
    LoginPassword = password;
    return true;
}

std::wstring KTProjectStore::GetLoginUser() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return LoginUser;
}

std::wstring KTProjectStore::GetLoginPassword() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return LoginPassword;
}

void KTProjectStore::SetLearned(const CKTKeyLearning& key, const CKTLearningValue& value, bool keep)
{
    std::lock_guard<std::mutex> guard(m_lock);
    CKTLearningValue stored = value;
    const auto existing = LearnedCodes.find(key);
    if (existing != LearnedCodes.end()) {
        if (keep && !existing->second.KeptText.empty())
            stored.KeptText = existing->second.KeptText;
        LearnedCodes.erase(existing);
    }
    LearnedCodes.emplace(key, stored);
}

void KTProjectStore::RemoveLearned(const CKTKeyLearning& key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    LearnedCodes.erase(key);
}

std::optional<CKTLearningValue> KTProjectStore::FindLearned(const CKTKeyLearning& key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = LearnedCodes.find(key);
    if (found == LearnedCodes.end())
        return std::nullopt;
    return found->second;
}

std::map<CKTKeyLearning, CKTLearningValue> KTProjectStore::GetLearnedCodes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return LearnedCodes;
}

void KTProjectStore::AddVariable(DWORD varSN)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Variables.push_back(KTVariableRecord{varSN, std::wstring()});
}

int KTProjectStore::FindVariable(DWORD varSN) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (size_t i = 0; i < Variables.size(); ++i) {
        if (Variables[i].VarSN == varSN)
            return static_cast<int>(i);
    }
    return -1;
}

bool KTProjectStore::SetVariableValue(int index, const std::wstring& value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= Variables.size())
        return false;
    if (value.size() > KTVariableRecord::MaxValueLength)
        CAppLogFile::GetInstance()->Print("variable %u: value of %zu characters kept to its first %zu",
                                          Variables[static_cast<size_t>(index)].VarSN, value.size(),
                                          KTVariableRecord::MaxValueLength);
    Variables[static_cast<size_t>(index)].Value = value.substr(0, KTVariableRecord::MaxValueLength);
    return true;
}

std::optional<KTVariableRecord> KTProjectStore::GetVariable(int index) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= Variables.size())
        return std::nullopt;
    return Variables[static_cast<size_t>(index)];
}
