#pragma once
// The tab control of the main window's pages (tag "tarntabctrl"): tabs that share
// the title band (tabAlignExt -1 equally, 1 centred as a group, else fixed width
// from the start), an icon per tab from an image list of 3n pictures (all normal,
// all hover, all selected), titles when tab_show_name is set, hover and leave
// events, and a hover animation with the anihover skin on the host's timeline.
// UI thread only.
#include "platform/soui/ITimelineHandler.h"
#include "platform/soui/STabCtrl.h"

#include <vector>

class TarnTabCtrl : public SOUI::STabCtrl, public SOUI::ITimelineHandler {
    SOUI_CLASS_NAME(TarnTabCtrl, SOUI::STabCtrl, L"tarntabctrl")
public:
    TarnTabCtrl();
    BOOL GetItemRect(int index, RECT& rect) const override;
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;
    BOOL ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnNextFrame() override;

    // The animation frame of a tab (0 when it has no counter).
    int GetFrame(int index) const;

protected:
    void DrawItem(SOUI::IRenderTarget* rt, const RECT& rect, int index, DWORD state) override;

private:
    void PaintTabs(SOUI::IRenderTarget* rt);
    void TrackHover(POINT point);
    void InvalidateItem(int index);

    SOUI::SSkinObjBase* m_pSkinAniHover = nullptr;
    SOUI::SSkinObjBase* m_pSkinAniDown = nullptr;
    // One counter per tab, sized to the present tab count whenever they are used.
    std::vector<int> m_frames;
    int m_ticks = 0;
    int m_showName = 0;
    int m_alignExt = 0;
};
