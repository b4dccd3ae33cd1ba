/*
 * Builds BMP files byte by byte for the picture tests and gives each test a temporary folder to
 * keep them in. MakeBmp writes what the spec says without checking it, so a spec with impossible
 * values yields exactly the damaged file a test wants. PatternPixels supplies matching rows,
 * padded by the rule in BmpRowBytes.
 */
#include "foundation_pictures/PictureFiles.h"

#include "lumora/foundation/TextHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// BMP numbers are little-endian, so the low byte goes first whatever the host's own order.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

size_t BmpRowBytes(int32_t width, int bitCount)
{
    // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, and 151 / 32 * 4
    // gives 16 bytes.
    return (static_cast<size_t>(bitCount) * static_cast<size_t>(width) + 31) / 32 * 4;
}

std::vector<uint8_t> MakeBmp(const BmpSpec& spec)
{
    std::vector<uint8_t> out = {'B', 'M'};
    const uint32_t offset = 14 + spec.headerSize + static_cast<uint32_t>(spec.table.size());
    Put32(out, offset + static_cast<uint32_t>(spec.pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, spec.headerSize);
    Put32(out, static_cast<uint32_t>(spec.width));
    Put32(out, static_cast<uint32_t>(spec.height));
    Put16(out, 1);
    Put16(out, spec.bitCount);
    Put32(out, spec.compression);
    Put32(out, spec.imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, spec.colourCount);
    Put32(out, 0);
    // Changes nothing for a 40-byte header. A size of 12 cuts the file to 26 bytes before table
    // and pixels are added, and a larger size pads with zeros.
    out.resize(14 + spec.headerSize, 0);
    out.insert(out.end(), spec.table.begin(), spec.table.end());
    out.insert(out.end(), spec.pixels.begin(), spec.pixels.end());
    return out;
}

std::vector<uint8_t> PatternPixels(int32_t width, int32_t height, int bitCount)
{
    // The height must not be negative, as the cast would turn it into an enormous size.
    std::vector<uint8_t> pixels(BmpRowBytes(width, bitCount) * static_cast<size_t>(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + i / 5);
    return pixels;
}

void PictureFolder::SetUp()
{
    // A writable array, because mkdtemp replaces the X characters in place with the name it made.
    char pattern[] = "/tmp/corvane-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
}

void PictureFolder::TearDown()
{
    std::filesystem::remove_all(m_folder);
}

std::wstring PictureFolder::WidePath(const std::string& name) const
{
    return Utf8ToWide(Path(name));
}

void PictureFolder::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    // The temporary stream closes at the end of the statement, so the file is complete on return;
    // an older file of that name is replaced.
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> PictureFolder::ReadFile(const std::string& name) const
{
    std::ifstream in(Path(name), std::ios::binary);
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
