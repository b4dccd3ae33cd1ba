// The canvas's receiver-window operations and layout report. Nothing in the console
// calls them; the binary-protocol client they report to never has a link.
#include "lumora/walls/TVWallDlg.h"

#include "lumora/dataop/KTDataTable.h"
#include "lumora/dataop/KTNetClient.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/walls/VideoDlg.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cmath>

namespace {

// The first IPv4 address of this computer's interfaces; empty when none.
std::string FirstIpv4Address()
{
    // The list is allocated by getifaddrs, so once that call succeeds the only way out runs
    // through freeifaddrs below.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::string address;
    // The test on address ends the walk at the first address that converts. A failed conversion
    // leaves it empty and the walk goes on.
    for (const ifaddrs* entry = list; entry != nullptr && address.empty(); entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so the null test must come before
        // the family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr)
            address = text;
    }
    freeifaddrs(list);
    return address;
}

} // namespace

void CTVWallDlg::OpenRxWindow(int row, int column, DWORD deviceNumber, const std::wstring& deviceName,
                              DWORD wallNumber)
{
    const std::optional<KTDeviceRecord> device = KTDataTable::GetInstance()->FindDevice(deviceName, deviceNumber);
    // An unknown device leaves RxRecords unchanged.
    if (!device)
        return;
    auto record = std::make_unique<CRx>(*device, wallNumber, row, column);
    CRect client;
    GetClientRect(&client);
    // The divisor is the square root of the count: a count of 4 on a 1920 pixel wide client gives
    // cells 960 wide, and column 1 starts at 960. With the initial counts of 1 a single cell fills
    // the client.
    const float width = client.Width() / std::sqrt(static_cast<float>(RxCountH));
    const float height = client.Height() / std::sqrt(static_cast<float>(RxCountV));
    // Cell holds left, top, width and height in client pixels, not right and bottom;
    // ClipWindowToCell adds them up again.
    record->Cell[0] = column * width;
    record->Cell[1] = row * height;
    record->Cell[2] = width;
    record->Cell[3] = height;
    RxRecords.push_back(std::move(record));
}

int CTVWallDlg::ClipWindowToCell(CRx* record, CVideoDlg* window)
{
    if (record == nullptr || window == nullptr)
        return 0;
    const CRect place = ClientRectOf(window);
    // Edges are summed as floats and cut to whole pixels last, so a cell at 333.4 with width 333.4
    // spans 333 to 666.
    const CRect cell(static_cast<int>(record->Cell[0]), static_cast<int>(record->Cell[1]),
                     static_cast<int>(record->Cell[0] + record->Cell[2]),
                     static_cast<int>(record->Cell[1] + record->Cell[3]));
    RECT common{};
    // Rectangles that merely touch have no common area and count as apart.
    if (IntersectRect(&common, &place, &cell) && !IsRectEmpty(&common)) {
        const float rect[4] = {static_cast<float>(common.left), static_cast<float>(common.top),
                               static_cast<float>(common.right - common.left),
                               static_cast<float>(common.bottom - common.top)};
        record->AddOverlay(window, rect);
        return 1;
    }
    // A window outside the cell loses its overlay on this record, and the result is then whatever
    // the removal reports.
    return record->RemoveOverlay(window);
}

void CTVWallDlg::ReportLayout()
{
    CRect client;
    GetClientRect(&client);
    // The text is a head and one entry per window, each closed by a semicolon: wall numbers 1, 2,
    // 3 on a 1920 by 1080 client give "1_2_3_1920_1080;", and a window adds its owner name, left,
    // top, width and height.
    std::string layout = FormatText("%d_%d_%d_%d_%d;", static_cast<int>(WallNumbers[0]),
                                    static_cast<int>(WallNumbers[1]), static_cast<int>(WallNumbers[2]),
                                    client.Width(), client.Height());
    for (CVideoDlg* window : Windows) {
        const CRect place = ClientRectOf(window);
        layout += FormatText("%s_%d_%d_%d_%d;", window->GetOwnerTrueName().c_str(), place.left, place.top,
                             place.Width(), place.Height());
    }
    CKTNetClient::GetInstance()->SendLayoutReport(WideToUtf8(WallNames[0]), WideToUtf8(WallNames[1]), WallNumbers[0],
                                                  FirstIpv4Address(), layout);
}
