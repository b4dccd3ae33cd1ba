#pragma once
// Reading one frame of the binary protocol. Every read is checked against the
// frame's total length; a read that would pass the end fails and leaves the reader
// failed, so a malformed reply is refused instead of read past its end.
#include "platform/base/WinTypes.h"

#include <string>

constexpr int kKTHeaderSize = 24;

// The device address block that starts most replies.
struct KTAddress {
    DWORD Ret = 0;
    std::string DevAddr;
    DWORD DevPort = 0;
    DWORD DevType = 0;
};

class CKTFrameReader {
public:
    // `total` bytes at `frame`, header included; reading starts with the body.
    CKTFrameReader(const char* frame, int total) : m_frame(frame), m_total(total) {}

    bool ReadU8(BYTE& value);
    bool ReadU32(DWORD& value);
    // A length that counts its own four bytes, then the text.
    bool ReadStr(std::string& text);
    // A length that does not count itself, then the text (scene and sensor list records).
    bool ReadListText(std::string& text);
    bool ReadAddr(KTAddress& address);
    // True when `count` more elements of `size` bytes each lie inside the frame;
    // otherwise the reader fails, so a count past the frame refuses the reply.
    bool HasRoomFor(DWORD count, int size);
    bool Failed() const { return m_failed; }

private:
    bool Take(DWORD count, const char*& at);
    bool ReadText(DWORD length, std::string& text);

    const char* m_frame;
    int m_total;
    int m_offset = kKTHeaderSize;
    bool m_failed = false;
};

DWORD ReadBigEndian32(const char* bytes);
void WriteBigEndian32(char* bytes, DWORD value);
// Frame texts are UTF-8 when they read as such, else in the ANSI code page.
std::wstring FrameTextToWide(const std::string& text);
