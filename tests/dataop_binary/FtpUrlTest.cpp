// Splitting the database location's ftp:// address into the tile's FTP fields.
#include "lumora/dataop/KTFtpLocation.h"

#include <gtest/gtest.h>

namespace {

// One address with the fields it must give. A null path means that the path is not compared; the
// pointers must stay valid while the table is in use.
struct UrlCase {
    std::string url;
    bool accepted;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* path;
};

TEST(FtpUrlTest, TheFirstFittingFormFillsTheFields)
{
    // The longest part accepted has 259 characters. For the path the leading slash counts: 258
    // letters make 259 and pass, 259 letters make 260 and fail.
    const std::string part259(259, 'h');
    const std::string part260(260, 'h');
    // The scheme matches in either case while the host keeps its own, a missing port becomes 21,
    // and a blank ends the path. The line break in the last user name would otherwise start a
    // second command on the control connection.
    const UrlCase cases[] = {
        {"ftp://user:pw@10.0.0.1:2121/db/Pendry.db", true, "user", "pw", "10.0.0.1", 2121, "/db/Pendry.db"},
        {"ftp://10.0.0.1:2121/Pendry.db", true, "", "", "10.0.0.1", 2121, "/Pendry.db"},
        {"ftp://user:pw@server/db/Pendry.db", true, "user", "pw", "server", 21, "/db/Pendry.db"},
        {"ftp://server/Pendry.db", true, "", "", "server", 21, "/Pendry.db"},
        {"FTP://Server/Pendry.db", true, "", "", "Server", 21, "/Pendry.db"},
        {"fTp://u:p@h:21/a b", true, "u", "p", "h", 21, "/a"},
        {"http://server/Pendry.db", false, "", "", "", 0, ""},
        {"ftp://server", false, "", "", "", 0, ""},
        {"ftp://", false, "", "", "", 0, ""},
        {"ftp:/", false, "", "", "", 0, ""},
        {"ftp://u:p@h:99999999999/x", false, "", "", "", 0, ""},
        {"ftp://" + part259 + "/x", true, "", "", part259.c_str(), 21, "/x"},
        {"ftp://" + part260 + "/x", false, "", "", "", 0, ""},
        {"ftp://h/" + std::string(258, 'p'), true, "", "", "h", 21, nullptr},
        {"ftp://h/" + std::string(259, 'p'), false, "", "", "", 0, ""},
        {"ftp://u\r\nDELE x:p@h/x", false, "", "", "", 0, ""},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        KTFtpLocation location;
        // Old values are put in first, since a refused address must leave empty texts and port 0
        // rather than what was there.
        location.FtpHost = "left over";
        location.FtpPort = 5;
        EXPECT_EQ(ParseFtpUrl(c.url, location), c.accepted);
        EXPECT_EQ(location.FtpUser, c.user);
        EXPECT_EQ(location.FtpPassword, c.password);
        EXPECT_EQ(location.FtpHost, c.host);
        EXPECT_EQ(location.FtpPort, c.port);
        if (c.path != nullptr) {
            EXPECT_EQ(location.FtpPath, c.path);
        }
    }
}
} // namespace
