// The encoder tile: construction, preview, painting, focus colour and the drag
// up to the release (the drop itself is in WndStaticDrop.cpp).
#include "lumora/walls/WndStatic.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/PictureLoading.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/mfc/PaintDC.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The strip's ground, under the tile's name.
constexpr COLORREF kNameGround = RGB(5, 14, 29);
constexpr COLORREF kNameColour = RGB(150, 150, 150);
constexpr wchar_t kFace[] = L"Microsoft YaHei UI Light";
constexpr int kNameWeight = 2;

PreviewSettings TilePreviewSettings()
{
    return PreviewSettings{theApp.SkinFolder, theApp.DataFolder, theApp.TimeOut, CWndStatic::NameStripHeight()};
}

// Every tile of a strip shows the online or the offline picture at the same size,
// and halftone scaling costs far more than a copy: each picture is scaled once per
// size and the tiles copy that. Keyed by the decoded picture, so a skin file
// changed on disk is scaled afresh. UI thread only.
class ScaledTilePictures {
public:
    // Draws the picture into the area as a halftone stretch would.
    void Draw(HDC dc, const CRect& area, CImage& picture)
    {
        // Pictures with alpha blend onto what is under them: drawn as they are.
        if (picture.Source() == nullptr || picture.GetBPP() != 24) {
            SetStretchBltMode(dc, HALFTONE);
            picture.Draw(dc, area);
            return;
        }
        Scaled(picture, area.Width(), area.Height()).Draw(dc, area.left, area.top);
    }

private:
    struct Entry {
        std::shared_ptr<const DecodedPicture> source;
        int width = 0;
        int height = 0;
        std::unique_ptr<CImage> scaled = std::make_unique<CImage>();
    };
    // Two pictures at the sizes of the row and the full-screen grid, with room to spare.
    static constexpr size_t kKept = 8;

    CImage& Scaled(CImage& picture, int width, int height)
    {
        for (Entry& entry : m_entries) {
            if (entry.source == picture.Source() && entry.width == width && entry.height == height)
                return *entry.scaled;
        }
        if (m_entries.size() == kKept)
            m_entries.erase(m_entries.begin());
        Entry& entry = m_entries.emplace_back();
        entry.source = picture.Source();
        entry.width = width;
        entry.height = height;
        entry.scaled->Create(width, height, 24);
        if (HDC target = entry.scaled->GetDC()) {
            SetStretchBltMode(target, HALFTONE);
            picture.Draw(target, CRect(0, 0, width, height));
            entry.scaled->ReleaseDC();
        }
        return *entry.scaled;
    }

    std::vector<Entry> m_entries;
};

ScaledTilePictures& TilePictures()
{
    static ScaledTilePictures* pictures = new ScaledTilePictures;
    return *pictures;
}

} // namespace

BEGIN_MESSAGE_MAP(CWndStatic, CDialog)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(UM_TILE_GHOST_LOST_FOCUS, &CWndStatic::OnGhostLostFocus)
    ON_MESSAGE(UM_TILE_REDRAW, &CWndStatic::OnTileRedraw)
END_MESSAGE_MAP()

int CWndStatic::NameStripHeight()
{
    return static_cast<int>(kNameStripHeight * theApp.LayoutScale());
}

CWndStatic::CWndStatic(CWnd* parent)
    : CDialog(kTemplateId, parent), BackBrush(CreateSolidBrush(CurrentColor)), Preview(TilePreviewSettings())
{
    BinaryHook.DataFolder = theApp.DataFolder;
}

CWndStatic::~CWndStatic()
{
    CloseGhost();
    // A strip rebuilt under the walls leaves their windows standing.
    CVideoDlg::ForgetTile(this);
    // The threads stop before the window goes: they draw into it.
    Preview.StopPreview();
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CWndStatic::Create(CWnd* parent)
{
    BinaryHook.MainWindow = theApp.m_pMainWnd != nullptr ? theApp.m_pMainWnd->GetSafeHwnd() : nullptr;
    return CDialog::Create(kTemplateId, parent);
}

BOOL CWndStatic::PreTranslateMessage(MSG* message)
{
    return FilterEnterEscape(this, message);
}

int CWndStatic::StartPreview(const std::string& streamUrl)
{
    return Preview.StartPreview(streamUrl.c_str(), TrueName.c_str(), DisplayName.c_str(), 0, 0, m_hWnd);
}

LRESULT CWndStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (BinaryHook.HandleMessage(message, wParam, lParam, result))
        return result;
    return CDialog::WindowProc(message, wParam, lParam);
}

HBRUSH CWndStatic::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(CurrentColor);
    return BackBrush.Get();
}

void CWndStatic::OnSetFocus(CWnd* previous)
{
    CurrentColor = FocusColor;
    BackBrush.Reset(CreateSolidBrush(CurrentColor));
    Invalidate();
    CDialog::OnSetFocus(previous);
}

void CWndStatic::OnKillFocus(CWnd* next)
{
    CDialog::OnKillFocus(next);
}

void CWndStatic::OnLButtonDown(UINT flags, CPoint point)
{
    PressX = point.x;
    PressY = point.y;
    CDialog::OnLButtonDown(flags, point);
}

void CWndStatic::OnRButtonDown(UINT, CPoint) {}

void CWndStatic::OnLButtonDblClk(UINT, CPoint) {}

bool CWndStatic::CanStartDrag(CPoint point) const
{
    const double distance = std::hypot(static_cast<double>(point.x - PressX), static_cast<double>(point.y - PressY));
    return distance > kDragStart && Online != 0 && Preview.IsReceiving();
}

void CWndStatic::OnMouseMove(UINT flags, CPoint point)
{
    if ((flags & MK_LBUTTON) == 0 || PressX == INT_MAX)
        return;
    if (Dragging == 0 && CanStartDrag(point)) {
        Dragging = 1;
        SetCapture();
    }
    if (Dragging != 0)
        MoveGhost(point);
}

void CWndStatic::MoveGhost(CPoint client)
{
    if (Ghost == nullptr) {
        Ghost = new CVideoDlg("", "", "", 0);
        if (!Ghost->Create(theApp.m_pMainWnd)) {
            delete Ghost;
            Ghost = nullptr;
            return;
        }
        Ghost->ShowWindow(SW_SHOW);
        Ghost->OwnerTile = this;
        Preview.AttachWindow(Ghost->GetSafeHwnd());
    }
    CPoint cursor = client;
    ClientToScreen(&cursor);
    Ghost->MoveWindow(cursor.x - kGhostWidth / 2, cursor.y - kGhostHeight / 2, kGhostWidth, kGhostHeight, TRUE);
}

int CWndStatic::CloseGhost()
{
    if (Ghost == nullptr)
        return 0;
    CVideoDlg* const ghost = Ghost;
    Ghost = nullptr;
    if (ghost->GetSafeHwnd() != nullptr) {
        Preview.DetachWindow(ghost->GetSafeHwnd());
        ghost->DestroyWindow();
    }
    delete ghost;
    return 1;
}

BOOL CWndStatic::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CWndStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect picture = client;
    picture.bottom -= NameStripHeight();
    if (const auto record = CJsonDataManager::GetInstance()->FindTransmitter(TrueName.c_str())) {
        CImage image;
        LoadTransparentImg(image, theApp.SkinFolder + (record->online ? L"tx_online.png" : L"tx_offline.png"));
        if (!image.IsNull())
            TilePictures().Draw(dc, picture, image);
    }
    // Drawn on a fresh ground, or the antialiased text would thicken at each repaint.
    CRect name = client;
    name.top = picture.bottom;
    dc.FillSolidRect(&name, kNameGround);
    if (DisplayName.empty())
        return;
    OwnedFont font(CreateFont(static_cast<int>(theApp.LayoutScale() * 20.0), 0, 0, 0, kNameWeight, 0, 0, 0,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                              kFace));
    ScopedSelectObject selection(dc, font.Get());
    dc.SetTextColor(kNameColour);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(Utf8ToWide(DisplayName), &name, DT_CENTER | DT_VCENTER);
}

LRESULT CWndStatic::OnTileRedraw(WPARAM, LPARAM)
{
    Invalidate();
    return 0;
}

void CWndStatic::SendMatrixSet(const std::string& text)
{
    CLWNetClient::GetInstance()->MatrixSet(text.c_str());
}

void CWndStatic::SendMsceneChange(const std::string& text)
{
    CLWNetClient::GetInstance()->MsceneChange(text.c_str());
}

void CWndStatic::SendVsceneWindowChangeTx(const std::string& text)
{
    CLWNetClient::GetInstance()->VsceneWindowChangeTx(text.c_str());
}
