// Receiver cells of the dormant receiver-window operations and their overlay text.
#include "lumora/walls/Rx.h"

#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WndStatic.h"

#include <algorithm>

namespace {

// Keeps up to four overlay rectangles for one cell, ordered from oldest to newest, and turns them
// into a command text. Adding or removing by window edits the list; composing walks it in order
// and builds three parallel lists of names, window groups and place groups. Window is a plain
// pointer that is not owned here, so its dialog object must outlive the overlay that refers to it.
constexpr size_t kMaxOverlays = 4;
constexpr int kMinOverlaySide = 3;

std::string Group(float a, float b, float c, float d, float e, float f)
{
    // Each value is multiplied by 100 and cut to an integer: 0.5 becomes 50 and 640 becomes 64000.
    return FormatText("%d_%d_%d_%d_%d_%d", static_cast<int>(a * 100), static_cast<int>(b * 100),
                      static_cast<int>(c * 100), static_cast<int>(d * 100), static_cast<int>(e * 100),
                      static_cast<int>(f * 100));
}

} // namespace

CRx::CRx(const KTDeviceRecord& device, DWORD wallNumber, int row, int column)
    : Name(WideToUtf8(device.Name)), Device(device), WallNumber(wallNumber), Row(row), Column(column)
{
}

void CRx::AddOverlay(CVideoDlg* window, const float rect[4])
{
    const auto same = std::find_if(Overlays.begin(), Overlays.end(),
                                   [&](const std::unique_ptr<Overlay>& overlay) { return overlay->Window == window; });
    if (same != Overlays.end()) {
        // Taken out before the erase, which would otherwise destroy the overlay; its TxName is
        // kept. With A, B, C, D stored, adding A again gives B, C, D, A, and a new E then drops B.
        std::unique_ptr<Overlay> moved = std::move(*same);
        Overlays.erase(same);
        std::copy(rect, rect + 4, moved->Rect);
        Overlays.push_back(std::move(moved));
        return;
    }
    if (Overlays.size() >= kMaxOverlays)
        Overlays.erase(Overlays.begin());
    auto overlay = std::make_unique<Overlay>();
    overlay->Window = window;
    overlay->TxName = window != nullptr ? window->GetOwnerTrueName() : std::string();
    std::copy(rect, rect + 4, overlay->Rect);
    Overlays.push_back(std::move(overlay));
    ComposeOverlayText();
}

int CRx::RemoveOverlay(CVideoDlg* window)
{
    const auto found = std::find_if(Overlays.begin(), Overlays.end(),
                                    [&](const std::unique_ptr<Overlay>& overlay) { return overlay->Window == window; });
    if (found == Overlays.end())
        return 0;
    Overlays.erase(found);
    ComposeOverlayText();
    return 1;
}

void CRx::ComposeOverlayText()
{
    if (Overlays.empty()) {
        OverlayText = FormatText("video_overlay clear %s;", Name.c_str());
        return;
    }
    std::string names;
    std::string windows;
    std::string places;
    for (const std::unique_ptr<Overlay>& overlay : Overlays) {
        // The overlay in the window's own client coordinates.
        CRect client;
        if (overlay->Window != nullptr && ::IsWindow(overlay->Window->m_hWnd))
            overlay->Window->GetClientRect(&client);
        const float width = overlay->Rect[2];
        const float height = overlay->Rect[3];
        // One overlay narrower or lower than 3 ends the whole composition and leaves the earlier
        // OverlayText in place.
        if (width < kMinOverlaySide || height < kMinOverlaySide)
            return;
        const auto join = [](std::string& list, const std::string& item) {
            list += list.empty() ? item : " " + item;
        };
        join(names, overlay->TxName);
        join(windows, Group(Cell[0], Cell[1], Cell[2], Cell[3], static_cast<float>(client.Width()),
                            static_cast<float>(client.Height())));
        join(places, Group(overlay->Rect[0], overlay->Rect[1], width, height, static_cast<float>(client.Width()),
                           static_cast<float>(client.Height())));
    }
    // With Name R1, an all-zero Cell, a client area of 640 by 480 and one overlay T1 at 10, 20
    // sized 320 by 240, this gives video_overlay set -a on R1 1 T1 0_0_0_0_64000_48000
    // 1000_2000_32000_24000_64000_48000;
    OverlayText = FormatText("video_overlay set -a on %s %d %s %s %s;", Name.c_str(), static_cast<int>(Overlays.size()),
                             names.c_str(), windows.c_str(), places.c_str());
}
