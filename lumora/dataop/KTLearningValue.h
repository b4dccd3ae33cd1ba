/*
 * Stores a code's numbers and texts as a copyable record whose numbers start at zero.
 */
#pragma once
// One learned infrared or RS-232 code.
#include "platform/base/WinTypes.h"

#include <string>

class CKTLearningValue {
public:
    static constexpr DWORD StateLearnedInfrared = 2;

    CKTLearningValue() = default;
    // State, Reserved and KeptText keep their defaults, so a caller that needs
    // StateLearnedInfrared sets State afterwards.
    CKTLearningValue(DWORD idCode, DWORD operateCode, std::string keyName);
    virtual ~CKTLearningValue() = default;
    CKTLearningValue(const CKTLearningValue&) = default;
    CKTLearningValue& operator=(const CKTLearningValue&) = default;

    DWORD IDCode = 0;
    DWORD OperateCode = 0;
    DWORD Reserved = 0;
    DWORD State = 0;
    std::string KeptText;
    std::string KeyName;
};
