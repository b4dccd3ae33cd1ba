#pragma once
// HTTP GET into a string over libcurl, and libcurl's write callbacks.
#include <cstddef>
#include <cstdio>
#include <string>

// Call once before any other thread uses libcurl.
void HttpGlobalInit();
// Appends the response body to `response` (it is not emptied first) and sets
// `responseCode` (0 when no response came). Returns 2 when no libcurl handle can be
// made, else libcurl's result of reading the response code.
int HttpGetToString(const std::string& url, std::string& response, long& responseCode);
size_t CurlWriteToString(void* data, size_t itemSize, size_t itemCount, void* text);
size_t CurlWriteToFile(void* data, size_t itemSize, size_t itemCount, void* file);
