/*
 * Orders and compares learned-code keys field by field, which lets them serve as keys of sorted
 * containers.
 */
#include "lumora/dataop/KTKeyLearning.h"

#include <tuple>
#include <utility>

CKTKeyLearning::CKTKeyLearning(std::string ctrlId, BYTE ctrlType, std::string keyValue)
    : CtrlID(std::move(ctrlId)), CtrlType(ctrlType), KeyValue(std::move(keyValue))
{
}

bool CKTKeyLearning::operator<(const CKTKeyLearning& other) const
{
    // std::string compares its characters as unsigned bytes.
    return std::tie(CtrlID, CtrlType, KeyValue) < std::tie(other.CtrlID, other.CtrlType, other.KeyValue);
}

// Uses the same three fields as operator<, so two keys are equal exactly when neither sorts before
// the other.
bool CKTKeyLearning::operator==(const CKTKeyLearning& other) const
{
    return CtrlID == other.CtrlID && CtrlType == other.CtrlType && KeyValue == other.KeyValue;
}
