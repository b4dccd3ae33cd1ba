/*
 * Holds a bitmap as one validated byte block and derives a drawable section and a palette from it.
 * Read and Attach both end in the same check, MeasurePackedDib, and the block is replaced only
 * after it passes; palette and section are then rebuilt from the new block, so the three must
 * change together. Save measures the block again before writing it, and ConvertTo24Bit redraws it
 * into a new block through two memory DCs. Failures come back as 0, and those of Read and Save are
 * also logged.
 */
#include "lumora/foundation/Dib.h"

#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/PictureRows.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/gdi/GdiScoped.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The letters BM, read as a little-endian word.
constexpr WORD BmpSignature = 0x4D42;
constexpr size_t FileHeaderBytes = sizeof(BITMAPFILEHEADER);
constexpr size_t InfoHeaderBytes = sizeof(BITMAPINFOHEADER);

// Layout of a packed DIB this class holds: where its pixels start and how many
// bytes of them a section needs.
struct DibLayout {
    size_t tableBytes = 0;
    size_t imageBytes = 0;
    // The image size the block is kept with; it may exceed imageBytes when the header declares
    // bytes beyond the pixel rows.
    size_t heldImageBytes = 0;
};

// Checks a header against the bytes that follow it: every size is computed from
// checked fields, so a header from a file can never make a copy run past its block.
bool MeasurePackedDib(const BYTE* packedDib, size_t bytes, DibLayout& layout)
{
    if (packedDib == nullptr || bytes < InfoHeaderBytes)
        return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, packedDib, InfoHeaderBytes);
    // Only uncompressed pictures with the plain info header pass. The limit on biClrUsed also
    // bounds the table size computed below.
    if (header.biSize != InfoHeaderBytes || header.biPlanes != 1 || header.biCompression != BI_RGB
        || header.biClrUsed > MaxDibColours)
        return false;
    layout.imageBytes = DibImageBytes(header.biWidth, header.biHeight, header.biBitCount);
    if (layout.imageBytes == 0)
        return false;
    layout.tableBytes = DibColorTableBytes(packedDib, bytes);
    // A header may leave biSizeImage at 0 for uncompressed pixels, and the computed size then
    // stands in. A declared size smaller than the rows need is refused.
    layout.heldImageBytes = header.biSizeImage != 0 ? header.biSizeImage : layout.imageBytes;
    if (layout.heldImageBytes < layout.imageBytes)
        return false;
    // The subtraction cannot wrap, because bytes was checked against the header size first. An
    // 8-bit 100 x 50 picture with a full table needs 1024 + 5000 = 6024 bytes after its header.
    return layout.tableBytes + layout.heldImageBytes <= bytes - InfoHeaderBytes;
}

// The header and a full 256-entry colour table, so that the drawing layer may read
// a whole table for an 8-bit section whatever the picture's colour count.
std::vector<BYTE> SectionInfo(const std::vector<BYTE>& block, size_t tableBytes)
{
    // Entries beyond the picture's own table stay zero, which is black.
    std::vector<BYTE> info(InfoHeaderBytes + MaxDibColours * sizeof(RGBQUAD), 0);
    std::memcpy(info.data(), block.data(), InfoHeaderBytes + std::min(tableBytes, MaxDibColours * sizeof(RGBQUAD)));
    return info;
}

// A DIB section holding the block's pixels (and its colours up to 8 bits per pixel).
OwnedBitmap MakeDibSection(const std::vector<BYTE>& block, void** bits)
{
    DibLayout layout;
    if (!MeasurePackedDib(block.data(), block.size(), layout))
        return OwnedBitmap();
    const std::vector<BYTE> info = SectionInfo(block, layout.tableBytes);
    OwnedBitmap section(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                         bits, nullptr, 0));
    if (!section || *bits == nullptr)
        return OwnedBitmap();
    // Copies the rows alone, because the section has no room for extra bytes counted in
    // heldImageBytes.
    std::memcpy(*bits, block.data() + InfoHeaderBytes + layout.tableBytes, layout.imageBytes);
    return section;
}

// A 24-bit packed DIB of the same picture, drawn through the layer's blit so that
// colour tables and depths are converted as everywhere else.
std::vector<BYTE> ConvertDibDepth(const std::vector<BYTE>& block)
{
    BITMAPINFOHEADER source;
    // The caller must pass a block of at least 40 bytes; ConvertTo24Bit makes sure of that through
    // CopyHeader.
    std::memcpy(&source, block.data(), InfoHeaderBytes);
    BITMAPINFO target = {};
    target.bmiHeader.biSize = InfoHeaderBytes;
    target.bmiHeader.biWidth = source.biWidth;
    target.bmiHeader.biHeight = source.biHeight;
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 24;
    target.bmiHeader.biCompression = BI_RGB;
    const size_t imageBytes = DibImageBytes(source.biWidth, source.biHeight, 24);
    target.bmiHeader.biSizeImage = static_cast<DWORD>(imageBytes);

    void* sourceBits = nullptr;
    void* targetBits = nullptr;
    const OwnedBitmap sourceSection(MakeDibSection(block, &sourceBits));
    const OwnedBitmap targetSection(CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &targetBits, nullptr, 0));
    std::vector<BYTE> converted;
    if (sourceSection && targetSection && targetBits != nullptr) {
        {
            // The inner scope ends both selections and both DCs before the target's pixels are
            // read.
            const OwnedMemoryDC sourceDc(nullptr);
            const OwnedMemoryDC targetDc(nullptr);
            const ScopedSelectObject sourceSelection(sourceDc.Get(), sourceSection.Get());
            const ScopedSelectObject targetSelection(targetDc.Get(), targetSection.Get());
            BitBlt(targetDc.Get(), 0, 0, source.biWidth, source.biHeight, sourceDc.Get(), 0, 0, SRCCOPY);
        }
        // Appended rather than copied into a presized block: the block's size then
        // cannot disagree with what is copied into it.
        const auto* header = reinterpret_cast<const BYTE*>(&target.bmiHeader);
        const auto* pixels = static_cast<const BYTE*>(targetBits);
        converted.assign(header, header + InfoHeaderBytes);
        converted.insert(converted.end(), pixels, pixels + imageBytes);
    }
    return converted;
}

void LogFileFailure(const char* what, const CFile* file)
{
    // The temporary UTF-8 string lives until the whole call ends, so its pointer stays valid while
    // Print uses it.
    CAppLogFile::GetInstance()->Print("The picture file %s could not be %s.",
                                      file != nullptr ? WideToUtf8(file->GetFilePath()).c_str() : "(none)", what);
}

} // namespace

IMPLEMENT_SERIAL(CDib, CObject, 1)

CDib::~CDib() = default;

bool CDib::CopyHeader(BITMAPINFOHEADER& header) const
{
    // An object that has no picture yet has an empty block; the caller's header is then left
    // untouched.
    if (m_block.size() < InfoHeaderBytes)
        return false;
    std::memcpy(&header, m_block.data(), InfoHeaderBytes);
    return true;
}

int CDib::Read(CFile* file)
{
    const int read = ReadFrom(file);
    if (!read)
        LogFileFailure("read", file);
    return read;
}

int CDib::ReadFrom(CFile* file)
{
    if (file == nullptr)
        return 0;
    BITMAPFILEHEADER fileHeader;
    if (file->Read(&fileHeader, FileHeaderBytes) != FileHeaderBytes || fileHeader.bfType != BmpSignature)
        return 0;
    // Everything from here to the end of the file is taken as the block, so the picture may start
    // at any position but must come last.
    const ULONGLONG length = file->GetLength();
    const ULONGLONG position = file->GetPosition();
    // The largest picture this class holds: 16384 x 16384 at 32 bits and a full table.
    constexpr size_t largest = InfoHeaderBytes + MaxDibColours * sizeof(RGBQUAD) + 16384u * 16384u * 4u;
    // The order matters: once length is known to reach past position, the subtraction cannot wrap.
    // The upper limit also keeps the size within the UINT that Read takes.
    if (length == CFile::kError || position == CFile::kError || length < position + InfoHeaderBytes
        || length - position > largest)
        return 0;
    std::vector<BYTE> block;
    try {
        block.assign(static_cast<size_t>(length - position), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (file->Read(block.data(), static_cast<UINT>(block.size())) != block.size())
        return 0;
    BITMAPINFOHEADER header;
    std::memcpy(&header, block.data(), InfoHeaderBytes);
    // Checked before any field is changed, as the fields below have these places only in a 40-byte
    // header.
    if (header.biSize != InfoHeaderBytes)
        return 0;
    // A count of 0 means the full table for the depth: 16 entries for 4 bits, 256 for 8. Writing
    // it out makes the stored header explicit.
    if (header.biClrUsed == 0 && header.biBitCount <= 8)
        header.biClrUsed = 1u << header.biBitCount;
    // Sizes that cannot be computed give 0 here, and Attach then refuses the block.
    if (header.biSizeImage == 0)
        header.biSizeImage = static_cast<DWORD>(DibImageBytes(header.biWidth, header.biHeight, header.biBitCount));
    std::memcpy(block.data(), &header, InfoHeaderBytes);
    return Attach(block.data(), block.size());
}

int CDib::Save(CFile* file)
{
    DibLayout layout;
    if (file == nullptr || !MeasurePackedDib(m_block.data(), m_block.size(), layout)) {
        LogFileFailure("written", file);
        return 0;
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, m_block.data(), InfoHeaderBytes);
    // Only the rows are written, so the size in the header must be theirs and not the possibly
    // larger held size.
    header.biSizeImage = static_cast<DWORD>(layout.imageBytes);
    // For an 8-bit picture with 256 colours this is 14 + 40 + 1024 = 1078; with 5000 bytes of
    // pixels the file is 6078 bytes long.
    const size_t pixelOffset = FileHeaderBytes + InfoHeaderBytes + layout.tableBytes;
    const BITMAPFILEHEADER fileHeader = {BmpSignature, static_cast<DWORD>(pixelOffset + layout.imageBytes), 0, 0,
                                         static_cast<DWORD>(pixelOffset)};
    const size_t rest = layout.tableBytes + layout.imageBytes;
    // The first failed write stops the rest, and what was already written stays in the file. Table
    // and pixels lie next to each other in the block, so one write covers both.
    const bool written = file->Write(&fileHeader, FileHeaderBytes) && file->Write(&header, InfoHeaderBytes)
                         && file->Write(m_block.data() + InfoHeaderBytes, static_cast<UINT>(rest));
    if (!written)
        LogFileFailure("written", file);
    return written ? 1 : 0;
}

void CDib::Serialize(CArchive& archive)
{
    // Read and Save use the file directly, past the archive's buffer; without the flush the
    // picture would be out of step with data still held there.
    archive.Flush();
    if (archive.IsLoading())
        Read(archive.GetFile());
    else
        Save(archive.GetFile());
}

int CDib::Attach(const BYTE* packedDib, size_t bytes)
{
    DibLayout layout;
    if (!MeasurePackedDib(packedDib, bytes, layout))
        return 0;
    std::vector<BYTE> block;
    try {
        // Bytes after the held image are left behind. The copy goes into a local block, so running
        // out of memory leaves the old picture whole, and packedDib may even point into the
        // current block.
        block.assign(packedDib, packedDib + InfoHeaderBytes + layout.tableBytes + layout.heldImageBytes);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, block.data(), InfoHeaderBytes);
    // Stores the size actually held, so that later measurements of the block give the same layout.
    header.biSizeImage = static_cast<DWORD>(layout.heldImageBytes);
    std::memcpy(block.data(), &header, InfoHeaderBytes);
    // From here the old picture is gone, even if making the section fails and 0 is returned.
    m_block = std::move(block);
    MakePalette();
    return MakeBitmap();
}

int CDib::MakePalette()
{
    m_palette = MakeDibPalette(m_block.data(), m_block.size());
    // A result of 0 is normal for a picture without a colour table, such as a 24-bit one, so
    // Attach and ConvertTo24Bit do not act on it.
    return m_palette.empty() ? 0 : 1;
}

int CDib::MakeBitmap()
{
    // The old section goes first, so a handle taken earlier from GetBitmap must not be used after
    // this call.
    m_section.Reset();
    void* bits = nullptr;
    m_section = MakeDibSection(m_block, &bits);
    return m_section ? 1 : 0;
}

LONG CDib::GetWidth() const
{
    BITMAPINFOHEADER header;
    return CopyHeader(header) ? header.biWidth : 0;
}

LONG CDib::GetHeight() const
{
    BITMAPINFOHEADER header;
    return CopyHeader(header) ? header.biHeight : 0;
}

int CDib::ConvertTo24Bit()
{
    BITMAPINFOHEADER header;
    if (!CopyHeader(header))
        return 0;
    // Nothing is rebuilt in this case, so the bitmap handle stays the same.
    if (header.biBitCount == 24)
        return 1;
    std::vector<BYTE> converted = ConvertDibDepth(m_block);
    if (converted.empty())
        return 0;
    m_block = std::move(converted);
    // The new block has no colour table, so this empties the palette left from the old depth.
    MakePalette();
    return MakeBitmap();
}
