/*
 * Answers web requests from two sources: routes read once from zone.json, bodies included, and
 * files below the zone's web folder, read anew at each request. Load builds the whole table first
 * and throws on a faulty entry; Serve then only reads it. A route wins over a file with the same
 * path.
 */
#include "tests/peer/PeerWeb.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <json/json.h>

namespace {

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TypeOf(const std::string& path)
{
    // A dot in a folder name counts too: "/v1.2/page" gives "2/page" and so the general binary
    // type.
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (extension == "html")
        return "text/html; charset=utf-8";
    if (extension == "txt")
        return "text/plain; charset=utf-8";
    if (extension == "png")
        return "image/png";
    return "application/octet-stream";
}

} // namespace

PeerWeb PeerWeb::Load(const std::string& folder)
{
    PeerWeb web;
    if (folder.empty())
        return web;
    // Set before zone.json is looked for, so files below web/ are served even when the folder has
    // no zone.json.
    web.m_root = folder + "/web";
    const std::string path = folder + "/zone.json";
    const std::optional<std::string> text = ReadFile(path);
    if (!text)
        return web;
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(*text);
    if (!Json::parseFromStream(builder, stream, &root, &errors) || !root.isObject())
        throw std::runtime_error(path + ": " + (errors.empty() ? "not a JSON object" : errors));
    try {
        for (const Json::Value& entry : root["web"]) {
            const std::string route = entry["path"].asString();
            // Thrown inside the try block but not caught by it, since the handler takes only
            // JsonCpp's own exceptions.
            if (route.empty() || route[0] != '/')
                throw std::runtime_error(path + ": a web route needs a path starting with /");
            Reply reply;
            reply.status = entry.get("status", 200).asInt();
            reply.type = entry.get("type", "text/plain; charset=utf-8").asString();
            for (const std::string& name : entry["headers"].getMemberNames())
                reply.headers[name] = entry["headers"][name].asString();
            // A route without a file has an empty body, which is enough for a redirect.
            if (entry.isMember("file")) {
                const std::optional<std::string> body = ReadFile(folder + "/" + entry["file"].asString());
                if (!body)
                    throw std::runtime_error(path + ": cannot read " + entry["file"].asString());
                reply.body = *body;
            }
            // A path listed twice keeps its last entry.
            web.m_routes[route] = std::move(reply);
        }
    } catch (const Json::Exception& fault) {
        throw std::runtime_error(path + ": " + fault.what());
    }
    return web;
}

std::optional<PeerWeb::Reply> PeerWeb::Serve(const std::string& path) const
{
    if (const auto route = m_routes.find(path); route != m_routes.end())
        return route->second;
    // Only plain names below web/: no way up, no hidden files.
    if (m_root.empty() || path.size() < 2 || path[0] != '/' || path.find("..") != std::string::npos || path.find("/.") != std::string::npos)
        return std::nullopt;
    // The path keeps its leading slash: "/a/b.png" is read from the folder's web/a/b.png.
    const std::optional<std::string> body = ReadFile(m_root + path);
    if (!body)
        return std::nullopt;
    Reply reply;
    reply.type = TypeOf(path);
    reply.body = *body;
    return reply;
}
