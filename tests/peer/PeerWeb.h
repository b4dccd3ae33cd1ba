#pragma once
// The zone's web pages as the test control server serves them: files of the
// zone folder's web/ by path, and the routes of zone.json's "web" list, each
// with its status, headers and a body file, for redirects and attachments.
#include <map>
#include <optional>
#include <string>

class PeerWeb {
public:
    struct Reply {
        int status = 200;
        std::string type;
        std::map<std::string, std::string> headers;
        std::string body;
    };

    // Throws std::runtime_error naming zone.json and the fault; a folder without
    // zone.json serves nothing.
    static PeerWeb Load(const std::string& folder);

    // The reply for a request path, or none when the zone has no such page.
    std::optional<Reply> Serve(const std::string& path) const;

private:
    std::string m_root;
    std::map<std::string, Reply> m_routes;
};
