#pragma once
// The key of one learned infrared or RS-232 code: which control, of which type,
// and which key on it.
#include "platform/base/WinTypes.h"

#include <string>

class CKTKeyLearning {
public:
    CKTKeyLearning() = default;
    CKTKeyLearning(std::string ctrlId, BYTE ctrlType, std::string keyValue);
    virtual ~CKTKeyLearning() = default;
    CKTKeyLearning(const CKTKeyLearning&) = default;
    CKTKeyLearning& operator=(const CKTKeyLearning&) = default;

    // By CtrlID, then CtrlType as one character, then KeyValue, all as byte strings.
    bool operator<(const CKTKeyLearning& other) const;
    bool operator==(const CKTKeyLearning& other) const;

    std::string CtrlID;
    BYTE CtrlType = 0;
    std::string KeyValue;
};
