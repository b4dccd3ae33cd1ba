/*
 * Puts a Region behind a GDI handle.
 */
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Region.h"

class GdiRegion : public GdiObject {
public:
    explicit GdiRegion(Region region) : m_region(std::move(region)) {}
    DWORD Type() const override { return OBJ_REGION; }

    /* Changes made through this reference show for every holder of the object. */
    Region& Get() { return m_region; }

private:
    Region m_region;
};
