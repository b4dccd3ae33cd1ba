#pragma once
// Where the control server keeps the database file: the parts of the ftp:// address
// of its database location reply, each at most MaxPartLength bytes.
#include <string>

struct KTFtpLocation {
    static constexpr size_t MaxPartLength = 259;
    static constexpr int DefaultPort = 21;

    std::string FtpUser;
    std::string FtpPassword;
    std::string FtpPath;
    std::string FtpHost;
    int FtpPort = 0;
};

// Splits an ftp:// address by the first of its four accepted forms that it fits:
// user:password@host:port/path, host:port/path, user:password@host/path, host/path.
// False, with the location emptied, when it is no ftp:// address, fits no form, or
// a part is too long or holds a control character. The path keeps its leading "/".
bool ParseFtpUrl(const std::string& url, KTFtpLocation& location);
