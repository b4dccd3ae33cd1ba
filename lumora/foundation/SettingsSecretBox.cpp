/*
 * Seals and opens short texts with a key that is read from a file on first use and then kept in
 * the object. Seal and Open both get the key through LoadKey, but only Seal lets it set a damaged
 * key aside or make a missing one. A sealed text is the mark followed by the base64 form of nonce,
 * authentication code and ciphertext, and Open takes it apart in that order. The destructor
 * overwrites the cached key.
 */
#include "lumora/foundation/SettingsSecretBox.h"

#include "lumora/foundation/FdWrite.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/Trace.h"

#include <cerrno>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sodium.h>
#include <unistd.h>

namespace {

constexpr char kKeyFileName[] = "Corvane.key";
constexpr char kMark[] = "sbx1:";
// sizeof counts the terminating zero too: 6 - 1 = 5 characters.
constexpr size_t kMarkLength = sizeof(kMark) - 1;
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

// True only when all `length` bytes arrived. An early end of file gives false but sets no errno,
// so a caller that wants a reason must preset one.
bool ReadExactly(int fd, unsigned char* data, size_t length)
{
    while (length > 0) {
        const ssize_t got = ::read(fd, data, length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        length -= static_cast<size_t>(got);
    }
    return true;
}

enum class KeyRead { Read, Missing, WrongLength, Failed };

// Reads the key file whole; `error` gets the system's reason when it fails.
KeyRead ReadKeyFile(const std::string& path, std::vector<unsigned char>& key, int& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? KeyRead::Missing : KeyRead::Failed;
    }
    struct stat info {};
    KeyRead outcome = KeyRead::Read;
    if (::fstat(fd, &info) != 0) {
        error = errno;
        outcome = KeyRead::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        // A directory can be opened read-only without error, so the kind of file is tested here
        // and a reason chosen by hand: fstat succeeded and left none.
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        outcome = KeyRead::Failed;
    } else if (info.st_size != static_cast<off_t>(crypto_secretbox_KEYBYTES)) {
        error = 0;
        outcome = KeyRead::WrongLength;
    } else {
        key.assign(crypto_secretbox_KEYBYTES, 0);
        unsigned char extra = 0;
        // The file may change size after fstat, so a short read and a readable extra byte both
        // count as failure. Neither sets errno; EIO is preset to serve as the reason.
        errno = EIO;
        if (!ReadExactly(fd, key.data(), key.size()) || ReadExactly(fd, &extra, 1)) {
            error = errno;
            // clear() alone would leave the key's bytes in memory.
            sodium_memzero(key.data(), key.size());
            key.clear();
            outcome = KeyRead::Failed;
        }
    }
    ::close(fd);
    return outcome;
}

// A key of the wrong length opens nothing, yet it may be a badly restored copy of
// the right one: it is kept under a name of its own, never overwritten, and a new
// key takes its place. Linking fails rather than replace an earlier damaged key.
bool SetAsideDamagedKey(const std::string& path, int& error)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    ::gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &parts);
    // Two keys set aside within one second share a stamp: the second finds the plain name taken
    // (EEXIST) and goes on to the one ending in "-2".
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string aside =
            path + ".damaged-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : std::string());
        // The new name is made before the old one is removed, so the damaged key is never without
        // a name.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            TraceText(FormatText("settings: the damaged key was set aside as %s\n", aside.c_str()).c_str());
            return true;
        }
        if (errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    error = EEXIST;
    return false;
}

} // namespace

CSettingsSecretBox::CSettingsSecretBox(std::string folder) : m_folder(std::move(folder)) {}

CSettingsSecretBox::~CSettingsSecretBox()
{
    if (!m_key.empty())
        sodium_memzero(m_key.data(), m_key.size());
}

bool CSettingsSecretBox::IsSealed(const std::string& stored)
{
    // A text shorter than the mark compares unequal, so "" and "sbx" count as clear.
    return stored.compare(0, kMarkLength, kMark) == 0;
}

void CSettingsSecretBox::Wipe(std::wstring& text)
{
    // An ordinary fill right before clear() could be optimised away; sodium_memzero is not. The
    // size is in characters and has to be turned into bytes.
    sodium_memzero(text.data(), text.size() * sizeof(wchar_t));
    text.clear();
}

bool CSettingsSecretBox::Seal(const std::string& clear, std::string& stored)
{
    if (!LoadKey(true))
        return false;
    // Nonce (24 bytes), authentication code (16), then as many bytes as the clear text: 10 bytes
    // make a box of 50, which is 68 characters of base64 and 73 with the mark.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
    unsigned char* nonce = box.data();
    // A nonce must not repeat under one key. A fresh random one each time also makes the same
    // password seal to a different text.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clear.data()),
                          clear.size(), nonce, m_key.data());
    std::string text(sodium_base64_encoded_len(box.size(), kBase64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64Variant);
    // The encoded length includes the terminating zero, which must not end up in the stored text.
    text.resize(text.find('\0'));
    stored = kMark + text;
    return true;
}

bool CSettingsSecretBox::Open(const std::string& stored, std::string& clear)
{
    if (!IsSealed(stored)) {
        clear = stored;
        return true;
    }
    if (!LoadKey(false))
        return false;
    const std::string text = stored.substr(kMarkLength);
    // Base64 turns four characters into at most three bytes, so the text's own length is room
    // enough.
    std::vector<unsigned char> box(text.size());
    size_t boxLength = 0;
    // A box under 24 + 16 = 40 bytes is refused, otherwise the length subtractions below would
    // wrap around. Exactly 40 bytes is a sealed empty text.
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &boxLength, nullptr,
                          kBase64Variant) != 0 ||
        boxLength < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return false;
    const unsigned char* nonce = box.data();
    const unsigned char* sealed = nonce + crypto_secretbox_NONCEBYTES;
    const size_t sealedLength = boxLength - crypto_secretbox_NONCEBYTES;
    std::string opened(sealedLength - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(opened.data()), sealed, sealedLength, nonce,
                                   m_key.data()) != 0)
        return false;
    // Handed over only after the authentication code matched, so a failed Open leaves `clear`
    // untouched.
    clear = std::move(opened);
    return true;
}

bool CSettingsSecretBox::LoadKey(bool create)
{
    if (!m_key.empty())
        return true;
    m_keyError = 0;
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0)
        return false;
    const std::string path = m_folder + kKeyFileName;
    std::vector<unsigned char> key;
    KeyRead read = ReadKeyFile(path, key, m_keyError);
    // Once the damaged file is out of the way, the case is the same as a missing key. If setting
    // it aside fails, `read` stays WrongLength and the load fails below.
    if (create && read == KeyRead::WrongLength && SetAsideDamagedKey(path, m_keyError))
        read = KeyRead::Missing;
    if (create && read == KeyRead::Missing) {
        if (!CreateKey(path))
            return false;
        // CreateKey also succeeds when a key was already in place, so the key to use is the one in
        // the file, not the one just generated.
        read = ReadKeyFile(path, key, m_keyError);
    }
    if (read != KeyRead::Read)
        return false;
    m_key = std::move(key);
    return true;
}

// The key is written to a private temporary file first and then linked into
// place, which fails when the key already exists: the key appears whole or not at
// all, and an existing key is never replaced.
bool CSettingsSecretBox::CreateKey(const std::string& path)
{
    // The temporary file lies in the key's own folder because a hard link cannot cross file
    // systems. mkostemp replaces the six X's in place.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        m_keyError = errno;
        return false;
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    // The bytes are synced before the link gives them their final name, so that name does not
    // appear ahead of its content.
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, key, sizeof(key)) && ::fsync(fd) == 0;
    // Taken at once, since the calls below may change errno.
    if (!written)
        m_keyError = errno;
    sodium_memzero(key, sizeof(key));
    ::close(fd);
    // EEXIST counts as success: a key is there, and LoadKey reads it next.
    const bool linked = written && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    if (written && !linked)
        m_keyError = errno;
    ::unlink(temporary.c_str());
    return linked;
}
