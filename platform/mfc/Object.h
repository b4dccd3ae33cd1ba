#pragma once
// The root of the framework's classes: it can say what class it is.
#include "platform/mfc/RuntimeClass.h"

class CArchive;

class CObject {
public:
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    // Reads or writes the object through the archive; the root has nothing to keep.
    virtual void Serialize(CArchive& archive) {}

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
};
