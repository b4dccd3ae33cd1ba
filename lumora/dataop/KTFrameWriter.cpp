/*
 * Appends big-endian fields to a growing string that starts with the six header words, the total
 * length being 0 until Frame fills it in.
 */
#include "lumora/dataop/KTFrameWriter.h"

#include "lumora/dataop/KTFrameReader.h"

CKTFrameWriter::CKTFrameWriter(DWORD messageId)
{
    m_frame.reserve(kKTHeaderSize);
    for (const DWORD word : {DWORD{0}, messageId, DWORD{1}, DWORD{1}, DWORD{0}, DWORD{0}})
        PutU32(word);
}

void CKTFrameWriter::PutU32(DWORD value)
{
    char bytes[4];
    WriteBigEndian32(bytes, value);
    m_frame.append(bytes, sizeof(bytes));
}

void CKTFrameWriter::PutStr(const std::string& text)
{
    // The text "abc" goes out as the length 7 and three bytes.
    PutU32(static_cast<DWORD>(text.size() + 4));
    m_frame.append(text);
}

void CKTFrameWriter::PutBytes(const char* bytes, size_t count)
{
    m_frame.append(bytes, count);
}

const std::string& CKTFrameWriter::Frame()
{
    // Overwrites only the first word, so more can be appended and Frame called again.
    WriteBigEndian32(m_frame.data(), static_cast<DWORD>(m_frame.size()));
    return m_frame;
}
