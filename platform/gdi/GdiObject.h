#pragma once
// Base of every object behind a GDI handle.
#include "platform/base/WinTypes.h"

class GdiObject {
public:
    virtual ~GdiObject() = default;
    virtual DWORD Type() const = 0;
    // Fills a Windows description of the object; returns the bytes written, 0 when
    // this kind of object has none or the buffer is too small.
    virtual int Describe(int size, void* out) const { return 0; }
};
