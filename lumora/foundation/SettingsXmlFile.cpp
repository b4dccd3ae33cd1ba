/*
 * Loads an XML document from a file, prints it to bytes and puts a new version in the old one's
 * place. Loading reads all bytes first and parses them in memory; saving prints in memory first,
 * so the disk is touched only with finished text. The byte-order mark is not part of the document:
 * loading reports it through a flag, and saving takes the flag back. Loading fails with a TinyXML
 * id, saving with an errno value, and CopyFileIfMissing reports nothing.
 */
#include "lumora/foundation/SettingsXmlFile.h"

#include "lumora/foundation/FdWrite.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Appends to `bytes`; after a read error the result is false and the part read so far stays in it.
bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[16384];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return ok;
}

// TinyXML's own file reading turns CR LF and lone CR into LF before parsing.
std::string NormaliseLineEnds(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    // "a\r\nb\rc" becomes "a\nb\nc": a line feed right behind a carriage return is skipped.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            text += bytes[i];
            continue;
        }
        text += '\n';
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    return text;
}

// Only white space behind an optional byte-order mark: a file that holds nothing.
// TinyXML says "document empty" also for text in which it finds no first element
// (a stray byte before the XML, a file of zeros), which is damage, not emptiness.
bool IsBlank(const std::string& bytes)
{
    const size_t start = bytes.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    return bytes.find_first_not_of(" \t\r\n", start) == std::string::npos;
}

} // namespace

const char* AttributeOrEmpty(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? value : "";
}

int LoadSettingsXml(const std::string& path, TiXmlDocument& document, bool& hasByteOrderMark)
{
    document.Clear();
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return TiXmlBase::TIXML_ERROR_OPENING_FILE;
    // Set before parsing, so it is valid even when the parse fails; an unreadable file leaves it
    // as the caller had it.
    hasByteOrderMark = bytes.compare(0, 3, kByteOrderMark) == 0;
    const std::string text = NormaliseLineEnds(bytes);
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (!document.Error())
        return 0;
    const int error = document.ErrorId();
    document.Clear();
    // Parse sees a C string that ends at the first zero byte, so a file of zeros looks empty to
    // it. The raw bytes tell such a file from a blank one.
    if (error == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY && !IsBlank(bytes))
        return TiXmlBase::TIXML_ERROR;
    return error;
}

std::string PrintSettingsXml(const TiXmlDocument& document, bool withByteOrderMark)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    std::string bytes = withByteOrderMark ? kByteOrderMark : "";
    for (const char c : printer.Str()) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

int SaveSettingsXml(const std::string& path, const TiXmlDocument& document, bool withByteOrderMark)
{
    const std::string bytes = PrintSettingsXml(document, withByteOrderMark);
    // Same folder as the target, because rename works only within one file system.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // Synced before the rename, so the new file does not take the old one's place ahead of its
    // content. The fallback to EIO keeps a failure from being returned as 0, which means success.
    if (::fchmod(fd, 0600) != 0 || !WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    // close can report a late write error; an earlier error takes precedence.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

void CopyFileIfMissing(const std::string& from, const std::string& to)
{
    std::string bytes;
    if (!ReadWholeFile(from, bytes))
        return;
    std::string temporary = to + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // link fails when `to` exists, where rename would replace it. That is the only test for
    // existence, so the temporary copy is made in either case.
    if (::close(fd) == 0 && written)
        ::link(temporary.c_str(), to.c_str());
    ::unlink(temporary.c_str());
}
