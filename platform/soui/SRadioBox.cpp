/*
 * Paints a radio box and keeps one choice among siblings under the same parent. A completed click
 * runs Select, which unchecks the others before checking this box, and then fires the command.
 * Clicking a box that is already checked fires it again.
 */
#include "platform/soui/SRadioBox.h"

#include "platform/soui/SSkinObjBase.h"
#include "platform/ui/controls/DarkPalette.h"

namespace SOUI {

namespace {

constexpr int kMark = 12;
constexpr int kGap = 6;

} // namespace

SRadioBox::SRadioBox() { GetStyle().SetTextAlign(DT_LEFT | DT_VCENTER | DT_SINGLELINE); }

void SRadioBox::Select()
{
    if (SWindow* parent = GetParent()) {
        for (int i = 0; i < parent->GetChildrenCount(); ++i) {
            SWindow* sibling = parent->GetChild(i);
            // Other kinds of children keep their check state.
            if (sibling != this && sibling->IsClass(GetClassName()))
                sibling->SetCheck(FALSE);
        }
    }
    SetCheck(TRUE);
}

int SRadioBox::SkinState() const
{
    // Checked or pressed wins over hover, so a checked box looks the same under the mouse.
    if (GetState() & (WndState_Check | WndState_PushDown))
        return 2;
    return (GetState() & WndState_Hover) ? 1 : 0;
}

void SRadioBox::OnPaint(IRenderTarget* rt)
{
    const RECT rect = GetWindowRect();
    if (GetBkgndSkin() != nullptr) {
        GetBkgndSkin()->DrawByIndex(rt, rect, SkinState());
    } else {
        // Centres the mark vertically: in a height of 20 it starts 4 below the top.
        const int top = rect.top + (rect.bottom - rect.top - kMark) / 2;
        const RECT mark{rect.left, top, rect.left + kMark, top + kMark};
        rt->FillSolidRect(mark, DarkPalette::surface);
        rt->DrawRectangle(mark, SkinState() == 1 ? DarkPalette::accent : DarkPalette::border);
        if (IsChecked())
            rt->FillSolidRect(RECT{mark.left + 3, mark.top + 3, mark.right - 3, mark.bottom - 3},
                              DarkPalette::accent);
    }
    const std::wstring text = GetWindowText();
    if (text.empty())
        return;
    SPainter painter;
    BeforePaint(rt, painter);
    RECT textRect = GetClientRect();
    // Only the flat mark needs room, 12 + 6 = 18 from the left; a skin is drawn across the whole
    // window.
    if (GetBkgndSkin() == nullptr)
        textRect.left += kMark + kGap;
    DrawText(rt, text, textRect, GetStyle().GetTextAlign());
    AfterPaint(rt, painter);
}

void SRadioBox::OnLButtonUp(UINT flags, POINT point)
{
    // Read before the base handler runs, as that may change the state.
    const bool pressed = (GetState() & WndState_PushDown) != 0;
    SWindow::OnLButtonUp(flags, point);
    const RECT rect = GetWindowRect();
    // Releasing outside the box cancels the click.
    if (!pressed || !PtInRect(&rect, point))
        return;
    // Selecting first lets command handlers see the new choice.
    Select();
    FireCommand();
}

} // namespace SOUI
