#pragma once
// A device-independent bitmap kept as one packed block (info header, colour table,
// bottom-up pixel rows, as in a BMP file after its 14-byte file header), with a DIB
// section made from it for drawing and the palette of its colour table. A serial
// class of the framework: an archive stores and loads it as a BMP file's bytes.
#include "lumora/foundation/DibPalette.h"
#include "platform/gdi/GdiScoped.h"
#include "platform/mfc/Archive.h"

#include <vector>

class CDib : public CObject {
    DECLARE_SERIAL(CDib)

public:
    CDib() = default;
    ~CDib() override;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // A BMP file, from the file's position on, with a 40-byte info header whose
    // header, colour table and pixels are all in the file; 1 when it became the
    // picture, 0 otherwise (the old picture then stays; a log line names the file).
    int Read(CFile* file);
    // Writes the picture as a BMP file at the file's position; 1 when all of it
    // was written, else 0 and a log line naming the file.
    int Save(CFile* file);
    // Flushes the archive, then reads the picture from its file or saves it there.
    void Serialize(CArchive& archive) override;
    // Copies a packed DIB of the given length; the result is that of MakeBitmap, or 0
    // when the block is not a picture this class can hold (the old one then stays).
    int Attach(const BYTE* packedDib, size_t bytes);
    int MakePalette();
    int MakeBitmap();
    LONG GetWidth() const;
    LONG GetHeight() const;
    // 1 when the picture has, or now has, 24 bits per pixel.
    int ConvertTo24Bit();

    const std::vector<BYTE>& GetBlock() const { return m_block; }
    HBITMAP GetBitmap() const { return m_section.Get(); }
    const std::vector<PaletteEntry>& GetPalette() const { return m_palette; }

private:
    bool CopyHeader(BITMAPINFOHEADER& header) const;
    int ReadFrom(CFile* file);

    std::vector<BYTE> m_block;
    OwnedBitmap m_section;
    std::vector<PaletteEntry> m_palette;
};
