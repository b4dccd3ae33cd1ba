#pragma once
// HTTP GET into a string over libcurl, and libcurl's write callbacks.
#include <cstddef>
#include <cstdio>
#include <string>

// Call once before any other thread uses libcurl.
void HttpGlobalInit();
// Bounds of one request in milliseconds; 0 keeps the default (no connect bound of
// our own, 500 s for the whole request).
struct HttpLimits {
    long connectMs = 0;
    long totalMs = 0;
};

// Appends the response body to `response` (it is not emptied first) and sets
// `responseCode` (0 when no response came). Returns 2 when no libcurl handle can be
// made, else libcurl's result of reading the response code.
int HttpGetToString(const std::string& url, std::string& response, long& responseCode,
                    const HttpLimits& limits = {});
size_t CurlWriteToString(void* data, size_t itemSize, size_t itemCount, void* text);
size_t CurlWriteToFile(void* data, size_t itemSize, size_t itemCount, void* file);
