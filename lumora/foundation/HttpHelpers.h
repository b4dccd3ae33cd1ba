#pragma once
// HTTP GET into a string over libcurl, and libcurl's write callbacks.
#include <atomic>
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
    // When given, the request gives up within a few milliseconds of it turning true.
    const std::atomic<bool>* cancel = nullptr;
    // When above 0, HttpGetToString ends the request at a longer body.
    size_t maxBodyBytes = 0;
};

// The bound of one request to a server that may accept and never answer.
constexpr HttpLimits kPromptRequestLimits{2000, 5000};

// Runs a prepared libcurl easy handle within `limits` (no signals); libcurl's
// result, CURLE_ABORTED_BY_CALLBACK when cancelled.
int HttpPerform(void* handle, const HttpLimits& limits);

// Appends the response body to `response` (it is not emptied first) and sets
// `responseCode`: 0 unless a whole response arrived, so also when the transfer failed
// after the status line (time-out, cancel, body cut short or longer than
// `maxBodyBytes`, a head past libcurl's limit; what arrived stays in `response`).
// Returns 2 when no libcurl handle can be made, else libcurl's result of reading the
// response code.
int HttpGetToString(const std::string& url, std::string& response, long& responseCode,
                    const HttpLimits& limits = {});
size_t CurlWriteToString(void* data, size_t itemSize, size_t itemCount, void* text);
size_t CurlWriteToFile(void* data, size_t itemSize, size_t itemCount, void* file);
