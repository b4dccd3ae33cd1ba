// Where a preview's picture comes from: the stream address of an encoder record,
// or the one snapshot picture that an encoder names, shown with its name on it.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/PreviewStream.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/BmpCaption.h"
#include "lumora/foundation/HttpHelpers.h"
#include "lumora/foundation/Jpeg.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/Trace.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxStreamUrlLength = 127;
constexpr char kBundleMemberModel[] = "KDR4400H-";

// Spent by every failed snapshot fetch of the process and never restored.
std::atomic<int> g_snapshotRetryBudget = 3;
// The whole snapshot, every try and both requests: a server that accepts and never
// answers holds a preview no longer, and each request keeps the user check's bound.
// It ends well before the play thread's 10 s without a picture bring the online
// picture, which would otherwise cover the offline one.
constexpr ULONGLONG kSnapshotFetchMs = 8000;
// Far above any camera's snapshot; a server that streams more never fills our memory.
constexpr size_t kMaxSnapshotBytes = 8u << 20;
// The work files of every preview share the data folder.
std::mutex g_workFilesLock;

bool IsHttpUrl(const std::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

// One request's bounds: the user check's, cut to what is left of the whole fetch.
HttpLimits RequestLimits(ULONGLONG deadline, const std::atomic<bool>& stop)
{
    const ULONGLONG now = GetTickCount64();
    const long left = now < deadline ? static_cast<long>(deadline - now) : 1;
    return HttpLimits{std::min(kPromptRequestLimits.connectMs, left), std::min(kPromptRequestLimits.totalMs, left),
                      &stop, kMaxSnapshotBytes};
}

bool FetchUntilOk(const std::string& url, ULONGLONG deadline, const std::atomic<bool>& stop)
{
    for (;;) {
        std::string body;
        long status = 0;
        HttpGetToString(url, body, status, RequestLimits(deadline, stop));
        if (status == 200)
            return true;
        if (stop)
            return false;
        if (g_snapshotRetryBudget.fetch_sub(1) < 1 || GetTickCount64() >= deadline) {
            CAppLogFile::GetInstance()->Print("download preview png failt!\n");
            return false;
        }
    }
}

// The picture itself; a reply that is no picture or longer than any snapshot is refused.
bool Download(const std::string& url, ULONGLONG deadline, const std::atomic<bool>& stop, std::string& picture)
{
    long status = 0;
    HttpGetToString(url, picture, status, RequestLimits(deadline, stop));
    if (status == 200)
        return true;
    if (!stop)
        CAppLogFile::GetInstance()->Print("A preview snapshot was refused: no whole picture of at most %zu bytes came.",
                                          kMaxSnapshotBytes);
    return false;
}

// A work file that could not be written whole, as on a full disk: the snapshot is
// refused rather than shown from a cut file.
bool RefuseUnwritten(const std::wstring& path)
{
    CAppLogFile::GetInstance()->Print("A preview snapshot was refused: %s could not be written whole.",
                                      WideToUtf8(path).c_str());
    return false;
}

bool WriteDownloaded(const std::wstring& path, const std::string& downloaded)
{
    FILE* file = std::fopen(WideToUtf8(path).c_str(), "wb");
    if (file == nullptr)
        return RefuseUnwritten(path);
    const bool written = std::fwrite(downloaded.data(), 1, downloaded.size(), file) == downloaded.size();
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    return RefuseUnwritten(path);
}

// The downloaded JPEG, through a BMP that gets the caption, back into a JPEG. False,
// with what the library said, for a download the library refuses or warns about:
// what it would make of a cut-off picture is not the camera's picture. False, logged,
// when a work file could not be written whole.
bool WriteCaptionedJpeg(const std::wstring& folder, const std::wstring& caption, JpegFault& fault)
{
    CJpeg downloaded;
    const bool read = downloaded.JpegToDib(folder + L"preview.jpg") && downloaded.GetPicture() != nullptr;
    fault = downloaded.GetFault();
    if (!read || fault.kind != JpegFault::Kind::None)
        return false;
    {
        CFile file;
        if (!file.Open((folder + L"preview.bmp").c_str(), CFile::modeCreate | CFile::modeWrite) ||
            !downloaded.GetPicture()->Save(&file))
            return RefuseUnwritten(folder + L"preview.bmp");
    }
    // -1: the BMP just written does not read back whole; -2: its captioned copy could not be written.
    const int drawn = DrawCaptionOnBmp(folder + L"preview.bmp", folder + L"previewChange.bmp", caption);
    if (drawn != 0)
        return RefuseUnwritten(folder + (drawn == -1 ? L"preview.bmp" : L"previewChange.bmp"));
    CDib captioned;
    CFile file;
    if (!file.Open((folder + L"previewChange.bmp").c_str(), CFile::modeRead) || !captioned.Read(&file))
        return RefuseUnwritten(folder + L"previewChange.bmp");
    CJpeg writer;
    if (!writer.DibToJpeg(folder + L"previewChange.jpg", &captioned))
        return RefuseUnwritten(folder + L"previewChange.jpg");
    return true;
}

// The captioned picture ready to queue; false when it could not be made, with the
// library's fault when that was the reason.
bool CaptionedPicture(const std::wstring& folder, const std::string& downloaded, const std::wstring& caption,
                      std::vector<char>& picture, JpegFault& fault)
{
    std::lock_guard<std::mutex> lock(g_workFilesLock);
    bool made = WriteDownloaded(folder + L"preview.jpg", downloaded) && WriteCaptionedJpeg(folder, caption, fault);
    if (made) {
        std::ifstream file(WideToUtf8(folder + L"previewChange.jpg"), std::ios::binary);
        made = static_cast<bool>(file);
        if (!made)
            TraceText("Can not open the file [capture.jpg]\n");
        else
            picture.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (const wchar_t* work : {L"preview.jpg", L"preview.bmp", L"previewChange.bmp", L"previewChange.jpg"})
        ::unlink(WideToUtf8(folder + work).c_str());
    return made;
}

// A camera that sends a faulty picture sends it at every fetch: one line for each
// encoder and kind of fault, for the whole process.
void LogRefusedSnapshot(const std::string& encoder, const JpegFault& fault)
{
    if (fault.kind == JpegFault::Kind::None)
        return;
    static std::mutex lock;
    static std::set<std::pair<std::string, JpegFault::Kind>> logged;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!logged.emplace(encoder, fault.kind).second)
            return;
    }
    CAppLogFile::GetInstance()->Print(
        "Refused the snapshot of encoder %s: the JPEG library %s \"%s\"; later ones with this fault are refused "
        "without a line.",
        encoder.c_str(), fault.kind == JpegFault::Kind::Warning ? "warns" : "cannot read it:", fault.message.c_str());
}

} // namespace

int CPreviewStream::DownloadPreviewImage(const CLMDevice& record, const std::string& name, const std::string& caption,
                                         std::string& streamUrl)
{
    if (name.empty() || caption.empty())
        return 0;
    const std::string& url = record.previewurl;
    if (url.find(".jpg") == std::string::npos) {
        if (url.find("/stream") != std::string::npos)
            streamUrl = url;
        return 0;
    }
    if (!IsHttpUrl(url)) {
        CAppLogFile::GetInstance()->Print("Refused a preview address that is not http or https.");
        return 1;
    }
    // The fetch leaves the UI thread. It runs in the download thread's place, which a
    // snapshot leaves free, so a stop ends and joins it as it does a download.
    assert(!DownloadWorker.joinable() && "the preview's threads are stopped before a start");
    const std::wstring shown = Utf8ToWide(record.nameoverlap ? caption : std::string());
    DownloadWorker = std::thread([this, url, shown, name] {
        const ULONGLONG deadline = GetTickCount64() + kSnapshotFetchMs;
        std::string downloaded;
        std::vector<char> picture;
        JpegFault fault;
        if (FetchUntilOk(url, deadline, StopRequested) && Download(url, deadline, StopRequested, downloaded) &&
            CaptionedPicture(Settings.DataFolder, downloaded, shown, picture, fault)) {
            if (Frames.PushFrame(reinterpret_cast<const uint8_t*>(picture.data()), static_cast<int>(picture.size())) !=
                0)
                CAppLogFile::GetInstance()->Print("A preview snapshot of %zu bytes does not fit a frame buffer.",
                                                  picture.size());
            Sleep(10);
            Receiving = true;
            return;
        }
        LogRefusedSnapshot(name, fault);
        if (StopRequested)
            return;
        // Nothing will come: the play thread ends as at a stop, so that its status
        // picture never covers the offline one.
        StopRequested = true;
        Frames.Wake();
        DrawStatusImage("tx_offline.png");
    });
    return 1;
}

int CPreviewStream::OpenStreamUrl(const CLMDevice* record, std::string& url)
{
    if (record == nullptr)
        return 0;
    url.clear();
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return 1;
    ::close(probe);
    std::string address = "http://" + record->ip + "/stream";
    if (address.size() > kMaxStreamUrlLength) {
        CAppLogFile::GetInstance()->Print("Refused a stream address longer than %zu characters.", kMaxStreamUrlLength);
        return 1;
    }
    url = std::move(address);
    return 1;
}

std::shared_ptr<CLMDevice> CPreviewStream::FindKDR4400HMember(const CLMDevice& record)
{
    for (const std::string& member : record.txinfo) {
        if (member.find(kBundleMemberModel) != std::string::npos)
            return CJsonDataManager::GetInstance()->FindTransmitter(member.c_str());
    }
    return nullptr;
}
