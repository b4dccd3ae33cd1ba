#pragma once
// The kit's fixture with Tarn's controls registered.
#include "platform_soui/KitTest.h"
#include "platform/base/CodePage.h"
#include "platform/soui/SXmlDoc.h"
#include "tarn/TarnControls.h"

class TarnKitTest : public KitTest {
protected:
    static void SetUpTestSuite()
    {
        KitTest::SetUpTestSuite();
        RegisterTarnControls(*app);
    }
    // A pixel of white text (its edges are blended with the ground).
    static bool Bright(long pixel)
    {
        return ((pixel >> 16) & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) > 0xC0;
    }
};
