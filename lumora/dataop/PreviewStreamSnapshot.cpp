// Where a preview's picture comes from: the stream address of an encoder record,
// or the one snapshot picture that an encoder names, shown with its name on it.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/PreviewStream.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/BmpCaption.h"
#include "lumora/foundation/HttpHelpers.h"
#include "lumora/foundation/Jpeg.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/base/Time.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxStreamUrlLength = 127;
constexpr char kBundleMemberModel[] = "KDR4400H-";

// Spent by every failed snapshot fetch of the process and never restored.
std::atomic<int> g_snapshotRetryBudget = 3;

bool IsHttpUrl(const std::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

bool FetchUntilOk(const std::string& url)
{
    for (;;) {
        std::string body;
        long status = 0;
        HttpGetToString(url, body, status);
        if (status == 200)
            return true;
        if (g_snapshotRetryBudget.fetch_sub(1) < 1) {
            CAppLogFile::GetInstance()->Print("download preview png failt!\n");
            return false;
        }
    }
}

void DownloadToFile(const std::string& url, const std::wstring& path)
{
    HttpGlobalInit();
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        std::fputs("init libcurl failed.", stdout);
        return;
    }
    FILE* file = std::fopen(WideToUtf8(path).c_str(), "wb");
    if (file != nullptr) {
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        // The address comes from the server: only plain web fetches, also on redirects.
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CurlWriteToFile);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
        const CURLcode result = curl_easy_perform(handle);
        if (result != CURLE_OK)
            std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(result));
        std::fclose(file);
    }
    curl_easy_cleanup(handle);
}

// The downloaded JPEG, through a BMP that gets the caption, back into a JPEG.
void WriteCaptionedJpeg(const std::wstring& folder, const std::wstring& caption)
{
    CJpeg downloaded;
    if (downloaded.JpegToDib(folder + L"preview.jpg") && downloaded.GetPicture() != nullptr) {
        CFile file;
        if (file.Open((folder + L"preview.bmp").c_str(), CFile::modeCreate | CFile::modeWrite))
            downloaded.GetPicture()->Save(&file);
    }
    DrawCaptionOnBmp(folder + L"preview.bmp", folder + L"previewChange.bmp", caption);
    CDib captioned;
    CFile file;
    if (file.Open((folder + L"previewChange.bmp").c_str(), CFile::modeRead) && captioned.Read(&file)) {
        CJpeg writer;
        writer.DibToJpeg(folder + L"previewChange.jpg", &captioned);
    }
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
    if (!FetchUntilOk(url))
        return 1;

    const std::wstring& folder = Settings.DataFolder;
    DownloadToFile(url, folder + L"preview.jpg");
    WriteCaptionedJpeg(folder, Utf8ToWide(record.nameoverlap ? caption : std::string()));

    std::ifstream file(WideToUtf8(folder + L"previewChange.jpg"), std::ios::binary);
    if (!file) {
        std::fputs("Can not open the file [capture.jpg]\n", stdout);
    } else {
        const std::vector<char> picture{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (Frames.PushFrame(reinterpret_cast<const uint8_t*>(picture.data()), static_cast<int>(picture.size())) != 0)
            CAppLogFile::GetInstance()->Print("A preview snapshot of %zu bytes does not fit a frame buffer.",
                                              picture.size());
        Sleep(10);
        Receiving = true;
    }
    for (const wchar_t* work : {L"preview.jpg", L"preview.bmp", L"previewChange.bmp", L"previewChange.jpg"})
        ::unlink(WideToUtf8(folder + work).c_str());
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
