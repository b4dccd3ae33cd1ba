/*
 * Fetches the database file from an FTP server into the data folder. FtpDownloadDatabase is the
 * worker's entry: it takes over the job, runs DownloadDatabaseFile and then notifies the window.
 * The download builds the URL, writes the transfer to a ".part" file beside the target, and
 * renames it only after the transfer and the close have both succeeded, so an earlier database
 * stays in place until then.
 */
#include "lumora/dataop/KTDatabaseDownload.h"

#include "lumora/dataop/KTMessages.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"

#include <cstdio>
#include <memory>

#include <curl/curl.h>
#include <unistd.h>

namespace {

constexpr long kConnectTimeOutSeconds = 10;
// In milliseconds, unlike the connect limit above. It bounds the wait for the server's data
// connection in active mode.
constexpr long kAcceptTimeOutMs = 10000;
// A transfer slower than this for this long counts as stalled.
constexpr long kLowSpeedBytes = 1;
// No limit is set on the whole transfer, so a large file may take as long as it needs while data
// keeps arriving.
constexpr long kLowSpeedSeconds = 30;

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// libcurl expects the number of bytes taken. A short write, as on a full disk, returns less than
// it passed in, and libcurl then ends the transfer with an error.
size_t WriteToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

std::string TargetPath(const std::wstring& dataFolder)
{
    std::wstring path = dataFolder;
    if (!path.empty() && path.back() != L'/')
        path += L'/';
    return WideToUtf8(path + kDatabaseFileName);
}

// Host, port and path go in as URL parts, so none of them can change what another means.
CURLU* MakeUrl(const KTFtpLocation& location)
{
    CURLU* url = curl_url();
    if (url == nullptr)
        return nullptr;
    // The path names the file from the server's root, as its leading "/" says.
    const std::string path = "/" + location.FtpPath;
    if (curl_url_set(url, CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK ||
        curl_url_set(url, CURLUPART_HOST, location.FtpHost.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url, CURLUPART_PORT, std::to_string(location.FtpPort).c_str(), 0) != CURLUE_OK ||
        curl_url_set(url, CURLUPART_PATH, path.c_str(), CURLU_URLENCODE) != CURLUE_OK) {
        // The handle is still a raw pointer here, so a failed part must free it; on success the
        // caller owns it.
        curl_url_cleanup(url);
        return nullptr;
    }
    return url;
}

CURLcode Fetch(const KTFtpLocation& location, CURLU* url, FILE* file)
{
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return CURLE_FAILED_INIT;
    CURL* c = curl.get();
    // libcurl uses this handle without copying it, so it must live until the transfer ends; the
    // caller's unique_ptr outlasts this call.
    curl_easy_setopt(c, CURLOPT_CURLU, url);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    // Keeps libcurl from using signals for its timeouts, which would not suit a process with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Without a user name libcurl logs in with its anonymous defaults.
    if (!location.FtpUser.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, location.FtpUser.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, location.FtpPassword.c_str());
    }
    // Active mode: the server connects back to an address of the control link.
    curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    // Asks for the file by its full path in one step, without changing folder on the server first.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeOutSeconds);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, kAcceptTimeOutMs);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, file);
    return curl_easy_perform(c);
}

} // namespace

bool DownloadDatabaseFile(const KTFtpLocation& location, const std::wstring& dataFolder)
{
    CAppLogFile* log = CAppLogFile::GetInstance();
    const std::string target = TargetPath(dataFolder);
    CreateFolderPath(Utf8ToWide(target));

    const std::unique_ptr<CURLU, CurlDeleter> url(MakeUrl(location));
    if (!url) {
        log->Print("database download refused: the server's address does not form an ftp URL");
        return false;
    }
    const std::string partial = target + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        log->Print("database download: cannot write %s", partial.c_str());
        return false;
    }
    const CURLcode result = Fetch(location, url.get(), file);
    // fclose writes out what is still buffered, so a disk error may show only here. It also has to
    // come before the rename.
    const bool closed = std::fclose(file) == 0;
    // The tests run left to right, so rename is reached only for a complete file. Both names are
    // in the same folder, which lets rename replace the old file in one step.
    if (result != CURLE_OK || !closed || std::rename(partial.c_str(), target.c_str()) != 0) {
        log->Print("database download failed: %s", curl_easy_strerror(result));
        ::unlink(partial.c_str());
        return false;
    }
    log->Print("database downloaded to %s", target.c_str());
    return true;
}

// The parameter must be a non-null job made with new, since this function deletes it. The message
// is posted after the download has returned, whatever its result, and carries no outcome; that
// goes to the log.
DWORD FtpDownloadDatabase(LPVOID parameter)
{
    const std::unique_ptr<KTDatabaseDownloadJob> job(static_cast<KTDatabaseDownloadJob*>(parameter));
    DownloadDatabaseFile(job->Location, job->DataFolder);
    if (job->MainWindow != nullptr)
        PostMessage(job->MainWindow, UM_DATABASE_DOWNLOADED, 0, 0);
    return 0;
}
