#pragma once
// A progress bar (tag "progress"): a value between min and max (default 0 to 100)
// drawn as the part of the bar it fills: bkgndSkin and posSkin, or flat.
#include "platform/soui/SWindow.h"

namespace SOUI {

class SProgress : public SWindow {
    SOUI_CLASS_NAME(SProgress, SWindow, L"progress")
public:
    // The value is kept within the range.
    void SetValue(int value);
    int GetValue() const { return m_value; }
    void SetRange(int minimum, int maximum);
    void GetRange(int* minimum, int* maximum) const;
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

protected:
    void OnPaint(IRenderTarget* rt) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_vertical = false;
    SSkinObjBase* m_bkgndSkin = nullptr;
    SSkinObjBase* m_posSkin = nullptr;
};

} // namespace SOUI
