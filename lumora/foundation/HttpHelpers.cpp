/*
 * Runs HTTP requests through libcurl and collects what comes back. HttpGetToString prepares an
 * easy handle, HttpPerform sets its time limits and runs it, and libcurl hands arriving pieces of
 * the body to the write callback, which adds them to the caller's string. With a cancel flag the
 * transfer runs on a multi handle of its own, so that the waiting can be broken off.
 */
#include "lumora/foundation/HttpHelpers.h"

#include <curl/curl.h>

#include <mutex>

void HttpGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t CurlWriteToString(void* data, size_t itemSize, size_t itemCount, void* text)
{
    const size_t bytes = itemSize * itemCount;
    static_cast<std::string*>(text)->append(static_cast<const char*>(data), bytes);
    return bytes;
}

size_t CurlWriteToFile(void* data, size_t itemSize, size_t itemCount, void* file)
{
    return std::fwrite(data, itemSize, itemCount, static_cast<FILE*>(file));
}

namespace {

struct BoundedBody {
    std::string& text;
    size_t maxBytes;
    size_t received = 0;
};

size_t WriteBounded(void* data, size_t itemSize, size_t itemCount, void* target)
{
    auto* body = static_cast<BoundedBody*>(target);
    const size_t bytes = itemSize * itemCount;
    // A piece that would pass the bound is refused whole: with a bound of 10 and 8 bytes received,
    // 2 more are taken, while 3 more end the transfer with the 8 kept.
    if (body->maxBytes > 0 && body->received + bytes > body->maxBytes)
        return 0; // libcurl ends the transfer with a write error
    body->received += bytes;
    body->text.append(static_cast<const char*>(data), bytes);
    return bytes;
}

// How often a cancellable request looks at its cancel flag while it waits.
constexpr int kCancelPollMs = 20;

CURLcode PerformCancellable(CURL* handle, const std::atomic<bool>& cancel)
{
    CURLM* multi = curl_multi_init();
    if (multi == nullptr)
        return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, handle);
    // This result stands when the loop ends through the cancel flag, also when the flag was set
    // before the first step; the other ways out overwrite it.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    while (!cancel) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            const CURLMsg* message = curl_multi_info_read(multi, &left);
            result = message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
            break;
        }
        // Sleeps until a socket is ready or the poll time is over, so a silent server delays the
        // look at the flag by about 20 ms.
        curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr);
    }
    // libcurl wants the easy handle taken out before the multi handle is cleaned up; the easy
    // handle stays the caller's.
    curl_multi_remove_handle(multi, handle);
    curl_multi_cleanup(multi);
    return result;
}

} // namespace

int HttpPerform(void* handle, const HttpLimits& limits)
{
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    if (limits.totalMs > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, limits.totalMs);
    else
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, 500L);
    if (limits.connectMs > 0)
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    if (limits.cancel != nullptr)
        return PerformCancellable(handle, *limits.cancel);
    return curl_easy_perform(handle);
}

int HttpGetToString(const std::string& url, std::string& response, long& responseCode, const HttpLimits& limits)
{
    HttpGlobalInit();
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
        return 2;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
    BoundedBody body{response, limits.maxBodyBytes};
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBounded);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    const int performed = HttpPerform(handle, limits);
    // Zeroed first, so the caller's old value cannot remain if libcurl fails to give a code.
    responseCode = 0;
    const CURLcode result = curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &responseCode);
    // An answer is a status line with its whole body: a transfer that fails after the
    // status line (time-out, body cut short or over its bound, a head past libcurl's
    // limit, a cancel) is none.
    if (performed != CURLE_OK)
        responseCode = 0;
    curl_easy_cleanup(handle);
    return static_cast<int>(result);
}
