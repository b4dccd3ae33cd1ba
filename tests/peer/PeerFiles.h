#pragma once
// Files the test control server serves from: zone folders and replay plans.
#include <string>

#include <json/value.h>

// The whole file; throws std::runtime_error naming it when it cannot be read.
std::string ReadPeerFile(const std::string& path);
// A reply's payload: the file without its final line ends, which would only add a
// blank line before the block end.
std::string ReadPeerPayload(const std::string& path);
// The file's JSON object; throws std::runtime_error naming the file and the fault.
Json::Value ReadPeerJsonObject(const std::string& path);
