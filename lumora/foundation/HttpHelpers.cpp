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

int HttpGetToString(const std::string& url, std::string& response, long& responseCode, const HttpLimits& limits)
{
    HttpGlobalInit();
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
        return 2;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    if (limits.totalMs > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, limits.totalMs);
    else
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, 500L);
    if (limits.connectMs > 0)
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CurlWriteToString);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response);
    curl_easy_perform(handle);
    responseCode = 0;
    const CURLcode result = curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &responseCode);
    curl_easy_cleanup(handle);
    return static_cast<int>(result);
}
