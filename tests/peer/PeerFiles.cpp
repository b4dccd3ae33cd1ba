/*
 * Reads whole files for the test server, as raw bytes, as a payload without its final line ends,
 * or as a JSON object; the latter two build on ReadPeerFile and pass on its exception.
 */
#include "tests/peer/PeerFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <json/json.h>

std::string ReadPeerFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReadPeerPayload(const std::string& path)
{
    std::string text = ReadPeerFile(path);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

Json::Value ReadPeerJsonObject(const std::string& path)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream text(ReadPeerFile(path));
    // Valid JSON that is an array or a plain value leaves errors empty, hence the substitute
    // message.
    if (!Json::parseFromStream(builder, text, &root, &errors) || !root.isObject())
        throw std::runtime_error(path + ": " + (errors.empty() ? "not a JSON object" : errors));
    return root;
}
