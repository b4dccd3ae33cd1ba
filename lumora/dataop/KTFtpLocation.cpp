#include "lumora/dataop/KTFtpLocation.h"

#include "lumora/foundation/TextHelpers.h"

#include <cctype>
#include <climits>

namespace {

constexpr char kScheme[] = "ftp://";

bool IsSpace(char c)
{
    // std::isspace is undefined for negative char values, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so non-ASCII names are accepted.
    return byte < 0x20 || byte == 0x7F;
}

// Reads the text the way the scanf directives of the four forms do, except that a
// part longer than a field refuses the form instead of being cut.
class UrlScanner {
public:
    explicit UrlScanner(const std::string& text) : m_text(text) {}

    // Like %[^stop]: one or more characters up to `stop` (or the end).
    bool Until(char stop, std::string& part)
    {
        // Reaching the end without finding `stop` still succeeds here; the next step of the layout
        // then fails for want of text.
        size_t end = m_position;
        while (end < m_text.size() && m_text[end] != stop)
            ++end;
        return Take(end, part);
    }

    // The character itself.
    bool Literal(char c)
    {
        if (m_position >= m_text.size() || m_text[m_position] != c)
            return false;
        ++m_position;
        return true;
    }

    // Like %d; a number that does not fit an int refuses the whole address.
    bool Number(int& value)
    {
        SkipSpace();
        size_t at = m_position;
        bool negative = false;
        if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-'))
            negative = m_text[at++] == '-';
        long long number = 0;
        const size_t digits = at;
        while (at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[at]))) {
            number = number * 10 + (m_text[at++] - '0');
            // Checked after each digit, so the long long itself cannot overflow however many
            // digits follow.
            if (number > INT_MAX) {
                m_overflow = true;
                return false;
            }
        }
        // A sign without digits is no number; m_position has not moved.
        if (at == digits)
            return false;
        value = static_cast<int>(negative ? -number : number);
        m_position = at;
        return true;
    }

    // Like %s: one or more characters up to white space.
    bool Word(std::string& part)
    {
        SkipSpace();
        size_t end = m_position;
        while (end < m_text.size() && !IsSpace(m_text[end]))
            ++end;
        return Take(end, part);
    }

    bool Overflow() const { return m_overflow; }

private:
    void SkipSpace()
    {
        while (m_position < m_text.size() && IsSpace(m_text[m_position]))
            ++m_position;
    }

    bool Take(size_t end, std::string& part)
    {
        const size_t length = end - m_position;
        if (length == 0 || length > KTFtpLocation::MaxPartLength)
            return false;
        part.assign(m_text, m_position, length);
        m_position = end;
        for (const char c : part) {
            if (IsControl(c))
                return false;
        }
        return true;
    }

    // A reference: the scanned text must outlive the scanner.
    const std::string& m_text;
    size_t m_position = 0;
    bool m_overflow = false;
};

bool UserPasswordHostPortPath(const std::string& rest, KTFtpLocation& l, bool& overflow)
{
    UrlScanner s(rest);
    // For h:2121/a.db, h is taken as the user and 2121/a.db as the password, then the missing @
    // refuses this form; HostPortPath reads it next.
    const bool filled = s.Until(':', l.FtpUser) && s.Literal(':') && s.Until('@', l.FtpPassword) && s.Literal('@') &&
           s.Until(':', l.FtpHost) && s.Literal(':') && s.Number(l.FtpPort) && s.Word(l.FtpPath);
    overflow = s.Overflow();
    return filled;
}

bool HostPortPath(const std::string& rest, KTFtpLocation& l, bool& overflow)
{
    UrlScanner s(rest);
    const bool filled = s.Until(':', l.FtpHost) && s.Literal(':') && s.Number(l.FtpPort) && s.Word(l.FtpPath);
    overflow = s.Overflow();
    return filled;
}

bool UserPasswordHostPath(const std::string& rest, KTFtpLocation& l, bool&)
{
    UrlScanner s(rest);
    // There is no port to scan, so the default is set and the overflow flag stays false.
    l.FtpPort = KTFtpLocation::DefaultPort;
    return s.Until(':', l.FtpUser) && s.Literal(':') && s.Until('@', l.FtpPassword) && s.Literal('@') &&
           s.Until('/', l.FtpHost) && s.Word(l.FtpPath);
}

bool HostPath(const std::string& rest, KTFtpLocation& l, bool&)
{
    UrlScanner s(rest);
    l.FtpPort = KTFtpLocation::DefaultPort;
    return s.Until('/', l.FtpHost) && s.Word(l.FtpPath);
}

} // namespace

bool ParseFtpUrl(const std::string& url, KTFtpLocation& location)
{
    location = KTFtpLocation();
    // sizeof counts the terminating null, so this is 6.
    const size_t schemeLength = sizeof(kScheme) - 1;
    if (url.size() < schemeLength || !TextEquals(url.substr(0, schemeLength), kScheme, false))
        return false;
    const std::string rest = url.substr(schemeLength);
    for (bool (*form)(const std::string&, KTFtpLocation&, bool&) :
         {UserPasswordHostPortPath, HostPortPath, UserPasswordHostPath, HostPath}) {
        KTFtpLocation candidate;
        bool overflow = false;
        if (form(rest, candidate, overflow)) {
            location = candidate;
            return true;
        }
        // Without this stop, h:99999999999/a would go on to HostPath, which would take
        // h:99999999999 as the host.
        if (overflow)
            return false;
    }
    return false;
}
