/*
 * Checks a server address, builds the URL of a password check from it and sends that URL with a
 * limited number of retries. BuildUserCheckUrl comes first and refuses an address that is not a
 * plain host; SendUserCheck takes the finished URL and does not check it again. The retry count
 * belongs to the caller and carries over from one call to the next.
 */
#include "lumora/foundation/UserCheckUrl.h"

#include "lumora/foundation/HttpHelpers.h"
#include "lumora/foundation/Md5.h"

#include <cctype>

namespace {

// The reply is a line of JSON; a longer one is refused before it fills memory.
constexpr size_t kUserCheckMaxBytes = 64 * 1024;

bool IsHostCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '.' || c == '-';
}

bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

} // namespace

bool IsPlainHost(const std::string& address)
{
    const size_t colon = address.find(':');
    const std::string host = address.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-')
        return false;
    for (const unsigned char c : host)
        if (!IsHostCharacter(c))
            return false;
    if (colon == std::string::npos)
        return true;
    // A second colon lands in the port and fails the digit test, so IPv6 addresses are refused.
    const std::string port = address.substr(colon + 1);
    // Five digits at most keep std::stoi within int.
    if (port.empty() || port.size() > 5)
        return false;
    for (const unsigned char c : port)
        if (!std::isdigit(c))
            return false;
    return std::stoi(port) > 0 && std::stoi(port) <= 65535;
}

std::string PercentEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // Unsigned bytes keep both table indexes within 0 to 15: 0xE4 gives 14 and 4, hence "%E4".
    for (const unsigned char c : text) {
        if (IsUnreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

bool BuildUserCheckUrl(const std::string& address, const std::string& zoneId, const std::string& password,
                       std::string& url)
{
    url.clear();
    if (!IsPlainHost(address))
        return false;
    uint8_t digest[16];
    Md5Digest(digest, password.data(), password.size());
    url = "http://" + address + "/api/v1/action?cmdtype=control&cmdstr=verifypasswd&username=" +
          PercentEncode(zoneId) + "&passwd=" + Md5ToHex(digest);
    return true;
}

bool SendUserCheck(const std::string& url, int& retryBudget, const std::atomic<bool>* cancel)
{
    HttpLimits limits = kPromptRequestLimits;
    limits.cancel = cancel;
    limits.maxBodyBytes = kUserCheckMaxBytes;
    for (;;) {
        std::string response;
        long status = 0;
        HttpGetToString(url, response, status, limits);
        if (status == 200)
            return true;
        // Tested before the budget, so that cancelling costs no retry.
        if (cancel != nullptr && *cancel)
            return false;
        // A budget of 2 allows three requests. Once it is spent, a further call still sends one.
        if (retryBudget-- <= 0)
            return false;
    }
}
