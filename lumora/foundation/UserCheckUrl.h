#pragma once
// The control server's user check, as both programs ask it: the zone id travels
// percent-encoded and the password as the MD5 of its UTF-8 bytes in lowercase hex.
// The URL carries that digest, so it is never logged.
#include <atomic>
#include <string>

// True when `address` is a plain host: an IPv4 address or a host name, with an
// optional port. Anything else (a path, a user part, a second query) could steer
// the request elsewhere and is refused.
bool IsPlainHost(const std::string& address);
// Percent-encodes every byte but the unreserved characters, with uppercase hex digits.
std::string PercentEncode(const std::string& text);
// The user-check URL for UTF-8 zone id and password; false (and `url` left empty)
// when the address is not a plain host.
bool BuildUserCheckUrl(const std::string& address, const std::string& zoneId, const std::string& password,
                       std::string& url);
// Sends the user check to `url` until the server answers 200 or `retryBudget` (a
// process-wide count each program keeps, never restored) is spent; any other
// status or no answer costs one retry; a reply counts only with its whole body, of
// at most 64 KiB. A black-holed address holds the caller for at most a few seconds
// per request. Once `cancel` turns true the request under way
// ends, false is returned and no retry is spent.
bool SendUserCheck(const std::string& url, int& retryBudget, const std::atomic<bool>* cancel = nullptr);
