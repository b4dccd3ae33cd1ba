/*
 * Decodes a frame's big-endian fields from a cursor that starts after the header. The reads go
 * through Take, the one place where the cursor moves. Once m_failed is set, later reads fail too,
 * so a handler can chain reads and test the outcome once.
 */
#include "lumora/dataop/KTFrameReader.h"

#include "lumora/foundation/TextHelpers.h"
#include "platform/base/CodePage.h"

#include <vector>

bool CKTFrameReader::Take(DWORD count, const char*& at)
{
    // Comparing count with the bytes left, rather than adding it to m_offset, keeps a huge count
    // from overflowing the sum.
    if (m_failed || count > static_cast<DWORD>(m_total - m_offset)) {
        m_failed = true;
        return false;
    }
    at = m_frame + m_offset;
    m_offset += static_cast<int>(count);
    return true;
}

bool CKTFrameReader::ReadU8(BYTE& value)
{
    const char* at = nullptr;
    if (!Take(1, at))
        return false;
    value = static_cast<BYTE>(*at);
    return true;
}

bool CKTFrameReader::ReadU32(DWORD& value)
{
    const char* at = nullptr;
    if (!Take(4, at))
        return false;
    value = ReadBigEndian32(at);
    return true;
}

bool CKTFrameReader::ReadText(DWORD length, std::string& text)
{
    const char* at = nullptr;
    if (!Take(length, at))
        return false;
    text.assign(at, length);
    return true;
}

bool CKTFrameReader::ReadStr(std::string& text)
{
    DWORD length = 0;
    if (!ReadU32(length))
        return false;
    // The length counts itself: 9 means five text bytes, 4 an empty text. Below 4 the subtraction
    // would wrap to a huge count.
    if (length < 4) {
        m_failed = true;
        return false;
    }
    return ReadText(length - 4, text);
}

bool CKTFrameReader::ReadListText(std::string& text)
{
    DWORD length = 0;
    return ReadU32(length) && ReadText(length, text);
}

bool CKTFrameReader::ReadAddr(KTAddress& address)
{
    return ReadU32(address.Ret) && ReadStr(address.DevAddr) && ReadU32(address.DevPort) && ReadU32(address.DevType);
}

bool CKTFrameReader::HasRoomFor(DWORD count, int size)
{
    // The product is taken in 64 bits: 0x40000000 elements of 8 bytes would wrap to 0 in 32 bits
    // and seem to fit.
    const unsigned long long needed = static_cast<unsigned long long>(count) * static_cast<unsigned>(size);
    if (m_failed || needed > static_cast<unsigned long long>(m_total - m_offset))
        m_failed = true;
    return !m_failed;
}

DWORD ReadBigEndian32(const char* bytes)
{
    // Unsigned bytes keep values from 0x80 up from sign-extending; 00 00 10 01 gives 0x1001.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (DWORD{b[0]} << 24) | (DWORD{b[1]} << 16) | (DWORD{b[2]} << 8) | DWORD{b[3]};
}

void WriteBigEndian32(char* bytes, DWORD value)
{
    bytes[0] = static_cast<char>(value >> 24);
    bytes[1] = static_cast<char>(value >> 16);
    bytes[2] = static_cast<char>(value >> 8);
    bytes[3] = static_cast<char>(value);
}

std::wstring FrameTextToWide(const std::string& text)
{
    if (text.empty() || IsUtf8Text(text))
        return Utf8ToWide(text);
    const int length = static_cast<int>(text.size());
    // The first call only measures; with the explicit length no terminator is counted or written.
    const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (needed <= 0)
        return std::wstring();
    std::vector<wchar_t> wide(static_cast<size_t>(needed));
    const int written = MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), needed);
    return std::wstring(wide.data(), static_cast<size_t>(written > 0 ? written : 0));
}
