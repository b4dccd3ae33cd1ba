#pragma once
// The binary protocol's project store: the log-in block, the learned codes and the
// variables. Written by the receive thread; every access takes the store's lock.
#include "lumora/dataop/KTKeyLearning.h"
#include "lumora/dataop/KTLearningValue.h"
#include "lumora/dataop/KTVariableRecord.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class KTProjectStore {
public:
    static constexpr size_t MaxLoginLength = 19;

    // Created and reset, together with the data table, on first use.
    static KTProjectStore* GetInstance();

    // Empties the store and resets the data table.
    void Reset();

    // False, changing nothing, when either text is longer than MaxLoginLength.
    bool SetLogin(const std::wstring& user, const std::wstring& password);
    std::wstring GetLoginUser() const;
    std::wstring GetLoginPassword() const;

    // With `keep`, a new value without kept text takes the stored value's one.
    void SetLearned(const CKTKeyLearning& key, const CKTLearningValue& value, bool keep);
    void RemoveLearned(const CKTKeyLearning& key);
    std::optional<CKTLearningValue> FindLearned(const CKTKeyLearning& key) const;
    std::map<CKTKeyLearning, CKTLearningValue> GetLearnedCodes() const;

    void AddVariable(DWORD varSN);
    // Index of the variable with that number, or -1.
    int FindVariable(DWORD varSN) const;
    // Longer values keep their first MaxValueLength characters; false for a bad index.
    bool SetVariableValue(int index, const std::wstring& value);
    std::optional<KTVariableRecord> GetVariable(int index) const;

private:
    KTProjectStore() = default;

    mutable std::mutex m_lock;
    std::wstring LoginUser;
    std::wstring LoginPassword;
    std::map<CKTKeyLearning, CKTLearningValue> LearnedCodes;
    std::vector<KTVariableRecord> Variables;
};
