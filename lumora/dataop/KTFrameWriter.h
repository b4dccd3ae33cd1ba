#pragma once
// Building one request frame of the binary protocol: the 24-byte big-endian header
// (total length, id, 1, 1, 0, 0), then the body.
#include "platform/base/WinTypes.h"

#include <string>

class CKTFrameWriter {
public:
    explicit CKTFrameWriter(DWORD messageId);

    void PutU32(DWORD value);
    // A length that counts its own four bytes, then the text; an empty text is the length 4 alone.
    void PutStr(const std::string& text);
    void PutBytes(const char* bytes, size_t count);
    // The whole frame, its total length filled in.
    const std::string& Frame();

private:
    std::string m_frame;
};
