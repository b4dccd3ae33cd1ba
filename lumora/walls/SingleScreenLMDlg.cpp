// The single-screen pane: its one cell and its picture.
#include "lumora/walls/SingleScreenLMDlg.h"

#include "lumora/foundation/PictureLoading.h"
#include "lumora/foundation/VantryApp.h"


namespace {

// Loaded on first use and kept for the process's life; a failed load is tried
// again at the next paint.
CImage& WallPicture()
{
    static CImage* picture = new CImage;
    if (picture->IsNull())
        LoadTransparentImg(*picture, theApp.SkinFolder + L"tvwall.png");
    return *picture;
}

} // namespace

std::vector<CRect> CSingleScreenLMDlg::GetScreenCells()
{
    CRect client;
    GetClientRect(&client);
    return {client};
}

void CSingleScreenLMDlg::DrawScreens(CDC*) {}

void CSingleScreenLMDlg::DrawOverlays(CDC*) {}

void CSingleScreenLMDlg::DrawBackground(CDC* dc)
{
    CImage& picture = WallPicture();
    if (picture.IsNull())
        return;
    CRect client;
    GetClientRect(&client);
    const int grow = static_cast<int>(theApp.LayoutScale() * 50);
    const CRect target(client.left - grow, client.top - grow, client.right + grow, client.bottom + grow);
    HDC source = picture.GetDC();
    StretchBlt(dc->GetSafeHdc(), target.left, target.top, target.Width(), target.Height(), source, 0, 0,
               picture.GetWidth(), picture.GetHeight(), SRCCOPY);
    picture.ReleaseDC();
}
