/*
 * Answers the binary client's messages for the encoder tile and runs at most one database download
 * at a time. HandleMessage sends follow-up requests or passes a received address to OnDatabaseUrl,
 * which parses it into Ftp and starts a thread on a job holding its own copies. FtpThread stays
 * open after its thread ends, until the next download or the destructor closes it.
 */
#include "lumora/dataop/KTEncoderTileHook.h"

#include "lumora/dataop/KTDatabaseDownload.h"
#include "lumora/dataop/KTMessages.h"
#include "lumora/dataop/KTNetClient.h"
#include "lumora/foundation/AppLogFile.h"
#include "platform/base/Sync.h"

#include <memory>

namespace {

constexpr LPARAM kLoginLockedOut = 4;

} // namespace

CKTEncoderTileHook::~CKTEncoderTileHook()
{
    if (FtpThread != nullptr) {
        WaitForSingleObject(FtpThread, INFINITE);
        CloseHandle(FtpThread);
    }
}

bool CKTEncoderTileHook::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case UM_BIN_LOGIN_REPLY:
        if (wParam == 0)
            CKTNetClient::GetInstance()->SendHeaderOnly(CKTNetClient::AfterLoginRequest);
        break;
    case UM_BIN_DATABASE_URL:
        if (lParam != 0) {
            // The unique_ptr takes over the heap string at once, so it is deleted even when the
            // address is dropped or refused.
            const std::unique_ptr<std::string> url(reinterpret_cast<std::string*>(lParam));
            OnDatabaseUrl(*url);
        }
        break;
    case UM_BIN_REQUEST_ERROR:
        if (lParam == kLoginLockedOut)
            CKTNetClient::GetInstance()->SendHeaderOnly(CKTNetClient::AfterErrorRequest);
        break;
    default:
        return false;
    }
    result = 1;
    return true;
}

bool CKTEncoderTileHook::IsDownloading() const
{
    return FtpThread != nullptr && WaitForSingleObject(FtpThread, 0) == WAIT_TIMEOUT;
}

void CKTEncoderTileHook::OnDatabaseUrl(const std::string& url)
{
    // Two downloads at once would write the same file.
    if (IsDownloading()) {
        CAppLogFile::GetInstance()->Print("database address dropped: a download still runs");
        return;
    }
    if (!ParseFtpUrl(url, Ftp))
        return;
    if (FtpThread != nullptr) {
        CloseHandle(FtpThread);
        FtpThread = nullptr;
    }
    auto job = std::make_unique<KTDatabaseDownloadJob>();
    job->Location = Ftp;
    job->DataFolder = DataFolder;
    job->MainWindow = MainWindow;
    FtpThread = CreateThread(nullptr, 0, &FtpDownloadDatabase, job.get(), 0, nullptr);
    // Only a started thread owns the job; if CreateThread fails, the unique_ptr still deletes it.
    if (FtpThread != nullptr)
        job.release();
}
