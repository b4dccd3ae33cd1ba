/*
 * Builds a learned code, moving its by-value key name in to save a copy.
 */
#include "lumora/dataop/KTLearningValue.h"

#include <utility>

CKTLearningValue::CKTLearningValue(DWORD idCode, DWORD operateCode, std::string keyName)
    : IDCode(idCode), OperateCode(operateCode), KeyName(std::move(keyName))
{
}
