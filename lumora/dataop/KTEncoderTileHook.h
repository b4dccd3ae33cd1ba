#pragma once
// What the encoder tile's window procedure does with the binary client's
// messages: follow-up requests after a log-in reply or a request error, and the
// database download for a database location. The tile's window procedure hands
// every message here first and passes on those it is not given back as handled.
#include "lumora/dataop/KTFtpLocation.h"
#include "platform/base/WinTypes.h"

#include <string>

class CKTEncoderTileHook {
public:
    CKTEncoderTileHook() = default;
    // Waits for a download that still runs.
    ~CKTEncoderTileHook();
    CKTEncoderTileHook(const CKTEncoderTileHook&) = delete;
    CKTEncoderTileHook& operator=(const CKTEncoderTileHook&) = delete;

    // True, with the procedure's answer in `result`, for UM_BIN_LOGIN_REPLY,
    // UM_BIN_DATABASE_URL and UM_BIN_REQUEST_ERROR; false for every other message.
    // Deletes the address text of UM_BIN_DATABASE_URL in every case.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // True while a download thread runs.
    bool IsDownloading() const;

    // Where the database goes and who hears that its download ended; set by the tile.
    std::wstring DataFolder;
    HWND MainWindow = nullptr;
    // The parts of the last accepted database address.
    KTFtpLocation Ftp;
    HANDLE FtpThread = nullptr;

private:
    void OnDatabaseUrl(const std::string& url);
};
