#pragma once
// The download of the database file Pendry.db from the control server's FTP
// server, on a thread of its own, announced to the main window when it ends.
#include "lumora/dataop/KTFtpLocation.h"
#include "platform/base/WinTypes.h"

#include <string>

inline constexpr wchar_t kDatabaseFileName[] = L"Pendry.db";

struct KTDatabaseDownloadJob {
    KTFtpLocation Location;
    // Where Pendry.db goes.
    std::wstring DataFolder;
    // Hears UM_DATABASE_DOWNLOADED; may be null.
    HWND MainWindow = nullptr;
};

// Fetches the location's file into DataFolder/Pendry.db over FTP in active mode.
// The file is written beside the old one and renamed over it only when the whole
// transfer succeeded, so a failed download leaves the previous database intact.
bool DownloadDatabaseFile(const KTFtpLocation& location, const std::wstring& dataFolder);

// Thread body; owns the KTDatabaseDownloadJob it is given. Posts
// UM_DATABASE_DOWNLOADED (0, 0) to the job's main window after the attempt.
DWORD FtpDownloadDatabase(LPVOID job);
