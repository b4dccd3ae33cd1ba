#pragma once
// Keeps the passwords of the settings file out of the file in the clear: a value
// is sealed with libsodium's secretbox under a random key of this user, kept in
// Corvane.key (mode 0600) beside the settings file, and stored as a marked text.
// Texts without the mark are clear values written by earlier versions and read
// as they are. The caller holds the settings folder's lock, which also guards the
// one-time creation of the key.
// A key file of the wrong length opens nothing: sealing sets it aside as
// Corvane.key.damaged-<UTC time> (kept, never overwritten) and makes a new key,
// so values sealed under the old key stay sealed and no longer open here.
#include <string>
#include <vector>

class CSettingsSecretBox {
public:
    explicit CSettingsSecretBox(std::string folder);
    ~CSettingsSecretBox();
    CSettingsSecretBox(const CSettingsSecretBox&) = delete;
    CSettingsSecretBox& operator=(const CSettingsSecretBox&) = delete;

    static bool IsSealed(const std::string& stored);
    // Overwrites a clear password in memory before it is emptied.
    static void Wipe(std::wstring& text);
    // False when no key can be read or made; `stored` is then left as it was and
    // KeyError tells why.
    bool Seal(const std::string& clear, std::string& stored);
    // A clear text opens as itself. False for a sealed text that does not open
    // (another user's key, a damaged value); `clear` is then left as it was.
    bool Open(const std::string& stored, std::string& clear);
    // The system's reason why the last Seal found no key; 0 when it had one or no
    // reason is known.
    int KeyError() const { return m_keyError; }

private:
    bool LoadKey(bool create);
    bool CreateKey(const std::string& path);

    std::string m_folder;
    std::vector<unsigned char> m_key;
    int m_keyError = 0;
};
