/*
 * Checks how CDib reads, converts, saves and archives pictures, using BMP files that MakeBmp
 * builds and CFile or CArchive carries. The expectations look straight into the block CDib keeps,
 * which starts with a 40-byte BITMAPINFOHEADER and, for a 24-bit picture, goes straight on to the
 * rows. The file tests write, read and compare inside the temporary folder of PictureFolder. The
 * archive tests store one picture in SetUp and load it again into an object made from the run-time
 * class, with a log file to show what was reported.
 */
#include "lumora/foundation/Dib.h"

#include "foundation_pictures/PictureFiles.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

using DibFiles = PictureFolder;

// Copies the header out instead of casting the byte pointer, so alignment does not matter. The
// block must hold at least 40 bytes, which is why the tests first assert that a read succeeded.
BITMAPINFOHEADER HeaderOf(const CDib& dib)
{
    BITMAPINFOHEADER header = {};
    std::memcpy(&header, dib.GetBlock().data(), sizeof header);
    return header;
}

// Passes on the result of CDib::Read, which these tests expect to be 1 for a picture taken over
// and 0 for one refused.
int ReadDib(CDib& dib, const std::string& path)
{
    CFile in;
    in.Open(Utf8ToWide(path).c_str(), CFile::modeRead);
    return dib.Read(&in);
}

} // namespace

TEST_F(DibFiles, A24BitBmpWithoutSizesIsReadWithoutTableAndSavedBackWithItsSize)
{
    BmpSpec spec;
    spec.width = 5;
    spec.height = 3;
    spec.pixels = PatternPixels(5, 3, 24);
    WriteFile("in.bmp", MakeBmp(spec));

    CDib dib;
    ASSERT_EQ(ReadDib(dib, Path("in.bmp")), 1);
    EXPECT_EQ(dib.GetWidth(), 5);
    EXPECT_EQ(dib.GetHeight(), 3);
    EXPECT_NE(dib.GetBitmap(), nullptr);
    EXPECT_TRUE(dib.GetPalette().empty());
    // Five pixels of 24 bits are 15 bytes, padded to 16 a row, so three rows follow the header
    // with no table between.
    ASSERT_EQ(dib.GetBlock().size(), 40u + 16u * 3u);
    EXPECT_EQ(HeaderOf(dib).biSizeImage, 16u * 3u);
    EXPECT_EQ(HeaderOf(dib).biClrUsed, 0u);

    {
        // The scope ends the CFile before out.bmp is read back, so the comparison sees the
        // finished file.
        CFile out;
        ASSERT_TRUE(out.Open(WidePath("out.bmp").c_str(), CFile::modeCreate | CFile::modeWrite));
        ASSERT_EQ(dib.Save(&out), 1);
    }
    // Only the image size may differ from the source file, so the same spec with this one field
    // set yields the expected bytes.
    spec.imageSize = 16 * 3;
    EXPECT_EQ(ReadFile("out.bmp"), MakeBmp(spec));

    CDib again;
    ASSERT_EQ(ReadDib(again, Path("out.bmp")), 1);
    EXPECT_EQ(again.GetBlock(), dib.GetBlock());
}

TEST_F(DibFiles, An8BitBmpGetsItsPaletteAndConvertsTo24BitsThroughItsColours)
{
    BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.bitCount = 8;
    // Entries lie in the file as blue, green, red and a spare byte. Each channel follows its own
    // formula, so a swap shows: entry 10 is blue 10, green 245, red 5.
    for (int i = 0; i < 256; ++i) {
        const uint8_t entry[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
        spec.table.insert(spec.table.end(), entry, entry + 4);
    }
    // Three one-byte pixels are padded to four bytes a row; the fourth and eighth values are
    // filler.
    spec.pixels = {0, 1, 2, 0, 10, 200, 255, 0};
    WriteFile("in.bmp", MakeBmp(spec));

    CDib dib;
    ASSERT_EQ(ReadDib(dib, Path("in.bmp")), 1);
    EXPECT_EQ(HeaderOf(dib).biClrUsed, 256u);
    ASSERT_EQ(dib.GetPalette().size(), 256u);
    EXPECT_EQ(dib.GetPalette()[10].red, 5);
    EXPECT_EQ(dib.GetPalette()[10].green, 245);
    EXPECT_EQ(dib.GetPalette()[10].blue, 10);

    ASSERT_EQ(dib.ConvertTo24Bit(), 1);
    const BITMAPINFOHEADER header = HeaderOf(dib);
    EXPECT_EQ(header.biBitCount, 24);
    // Three pixels now take 9 bytes, padded to 12, in each of two rows.
    EXPECT_EQ(header.biSizeImage, 12u * 2u);
    EXPECT_TRUE(dib.GetPalette().empty());
    ASSERT_EQ(dib.GetBlock().size(), 40u + 24u);
    // Second row of the file is the top row: colours 10, 200, 255 as blue, green, red.
    const BYTE* top = dib.GetBlock().data() + 40 + 12;
    // Each index i becomes i, 255 - i, i / 2: 10 gives 10, 245, 5, then 200 gives 200, 55, 100 and
    // 255 gives 255, 0, 127. The three padding bytes of the row are not compared.
    const BYTE expected[9] = {10, 245, 5, 200, 55, 100, 255, 0, 127};
    EXPECT_EQ(std::vector<BYTE>(top, top + 9), std::vector<BYTE>(expected, expected + 9));
}

TEST_F(DibFiles, FilesThatAreNoUsablePictureAreRefusedAndThePreviousPictureStays)
{
    BmpSpec good;
    good.pixels = PatternPixels(good.width, good.height, 24);
    WriteFile("good.bmp", MakeBmp(good));
    CDib dib;
    ASSERT_EQ(ReadDib(dib, Path("good.bmp")), 1);
    // Held by value, so that a read which damaged the block could not change the copy too.
    const std::vector<BYTE> before = dib.GetBlock();

    // One way to spoil a good file. spoilHeader changes the spec before MakeBmp lays out the
    // bytes, spoilFile changes the finished bytes; each case uses one and passes keep for the
    // other.
    struct Case {
        const char* name;
        std::function<void(BmpSpec&)> spoilHeader;
        std::function<void(std::vector<uint8_t>&)> spoilFile;
    };
    // Generic, so that one lambda fits both function types.
    const auto keep = [](auto&) {};
    const Case cases[] = {
        {"not a BMP", keep, [](std::vector<uint8_t>& f) { f[1] = 'X'; }},
        {"core header", [](BmpSpec& s) { s.headerSize = 12; }, keep},
        {"short pixels", keep, [](std::vector<uint8_t>& f) { f.pop_back(); }},
        {"only a file header", keep, [](std::vector<uint8_t>& f) { f.resize(14); }},
        {"empty", keep, [](std::vector<uint8_t>& f) { f.clear(); }},
        {"zero height", [](BmpSpec& s) { s.height = 0; }, keep},
        {"too tall", [](BmpSpec& s) { s.height = 16385; }, keep},
        {"too wide", [](BmpSpec& s) { s.width = 20000; }, keep},
        {"odd depth", [](BmpSpec& s) { s.bitCount = 7; }, keep},
        {"compressed", [](BmpSpec& s) { s.compression = 1; }, keep},
        {"huge colour count", [](BmpSpec& s) { s.colourCount = 0x10000 + 1; }, keep},
        {"table past the end", [](BmpSpec& s) { s.colourCount = 200; }, keep},
        {"image size past the end", [](BmpSpec& s) { s.imageSize = 1u << 30; }, keep},
        {"image size below the rows", [](BmpSpec& s) { s.imageSize = 8; }, keep},
    };
    for (const Case& c : cases) {
        BmpSpec spec;
        // Made before the spec is spoilt, so the pixel data keeps its good size while the header
        // claims something else.
        spec.pixels = PatternPixels(spec.width, spec.height, 24);
        c.spoilHeader(spec);
        std::vector<uint8_t> file = MakeBmp(spec);
        c.spoilFile(file);
        WriteFile("bad.bmp", file);
        EXPECT_EQ(ReadDib(dib, Path("bad.bmp")), 0) << c.name;
        EXPECT_EQ(dib.GetBlock(), before) << c.name;
    }
    EXPECT_EQ(dib.Read(nullptr), 0);
}

TEST(Dib, AnEmptyPictureHasNoSizeAndCannotBeSavedOrConverted)
{
    CDib dib;
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetHeight(), 0);
    EXPECT_EQ(dib.ConvertTo24Bit(), 0);
    EXPECT_EQ(dib.MakeBitmap(), 0);
    EXPECT_EQ(dib.MakePalette(), 0);
    CFile out;
    // This device takes whatever is written, so a 0 from Save comes from the empty picture and not
    // from the file.
    ASSERT_TRUE(out.Open(L"/dev/null", CFile::modeWrite));
    EXPECT_EQ(dib.Save(&out), 0);
}

// A picture behind a tag in an archive, as a document of the framework keeps it.
class DibArchive : public PictureFolder {
protected:
    // The base runs first because it makes the folder that holds the log, the BMP and the stored
    // file.
    void SetUp() override
    {
        PictureFolder::SetUp();
        CAppLogFile::GetInstance()->SetPath(WidePath("app.log"));
        BmpSpec spec;
        spec.width = 5;
        spec.height = 3;
        spec.pixels = PatternPixels(5, 3, 24);
        WriteFile("in.bmp", MakeBmp(spec));
        ASSERT_EQ(ReadDib(original, Path("in.bmp")), 1);
        CFile file;
        ASSERT_TRUE(file.Open(WidePath("stored.dat").c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive archive(&file, CArchive::store);
        // The tag goes in ahead of the picture, so Load has to take it out before it calls
        // Serialize.
        archive << kTag;
        original.Serialize(archive);
        // Closing flushes what the archive still buffers, so the check after it covers the last
        // write as well.
        archive.Close();
        EXPECT_FALSE(archive.IsFailed());
    }
    void TearDown() override
    {
        // The logger is a singleton that outlives the test, so it is taken off app.log before the
        // base removes the folder.
        CAppLogFile::GetInstance()->SetPath(L"");
        PictureFolder::TearDown();
    }
    // Loads the stored file into an object made by the class's run-time class.
    std::unique_ptr<CDib> Load()
    {
        const CRuntimeClass* made = CRuntimeClass::FromName("CDib");
        EXPECT_EQ(made, RUNTIME_CLASS(CDib));
        std::unique_ptr<CObject> object(made != nullptr ? made->CreateObject() : nullptr);
        auto* dib = dynamic_cast<CDib*>(object.get());
        EXPECT_NE(dib, nullptr);
        if (dib == nullptr)
            return nullptr;
        // Ownership passes from the CObject pointer to the CDib one. Releasing only after the cast
        // has succeeded lets a failed cast still destroy the object.
        object.release();
        std::unique_ptr<CDib> loaded(dib);
        // The new object starts empty, so a block found later can only have come from the archive.
        EXPECT_TRUE(loaded->GetBlock().empty());
        CFile file;
        EXPECT_TRUE(file.Open(WidePath("stored.dat").c_str(), CFile::modeRead | CFile::shareDenyWrite));
        CArchive archive(&file, CArchive::load);
        DWORD tag = 0;
        archive >> tag;
        EXPECT_EQ(tag, kTag);
        loaded->Serialize(archive);
        return loaded;
    }
    // Returns an empty string when the log was never created, which is how a test sees that
    // nothing was reported.
    std::string LogText() const
    {
        std::ifstream log(Path("app.log"));
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

    static constexpr DWORD kTag = 0x0C0FFEE0;
    CDib original;
};

TEST_F(DibArchive, AStoredPictureLoadsBackIntoAnObjectMadeByItsRunTimeClass)
{
    const std::unique_ptr<CDib> loaded = Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetBlock(), original.GetBlock());
    ASSERT_NE(loaded->GetBitmap(), nullptr);
    BITMAP drawn{};
    ASSERT_NE(GetObject(loaded->GetBitmap(), sizeof drawn, &drawn), 0);
    EXPECT_EQ(drawn.bmWidth, 5);
    // The bitmap keeps its rows in the same order and padding as the block, so 48 bytes compare
    // directly past the header.
    EXPECT_EQ(std::memcmp(drawn.bmBits, original.GetBlock().data() + 40, 16 * 3), 0);

    EXPECT_TRUE(loaded->IsKindOf(RUNTIME_CLASS(CDib)));
    EXPECT_TRUE(loaded->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(loaded->IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_EQ(std::string(loaded->GetRuntimeClass()->m_lpszClassName), "CDib");
    EXPECT_TRUE(LogText().empty());
}

TEST_F(DibArchive, ATruncatedFileGivesNothingAndOneLogLineNamingIt)
{
    std::vector<uint8_t> bytes = ReadFile("stored.dat");
    // Cuts the end of the picture but leaves the tag in front whole, so Load still passes its tag
    // check and the failure falls in Serialize.
    bytes.resize(bytes.size() - 7);
    WriteFile("stored.dat", bytes);

    const std::unique_ptr<CDib> loaded = Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->GetBlock().empty());
    EXPECT_EQ(loaded->GetBitmap(), nullptr);
    const std::string log = LogText();
    EXPECT_NE(log.find(Path("stored.dat")), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    CFile file;
    ASSERT_TRUE(file.Open(WidePath("stored.dat").c_str(), CFile::modeRead));
    // Steps over the four tag bytes so that Read meets the shortened picture directly, without an
    // archive in between.
    ASSERT_EQ(file.Seek(sizeof kTag, CFile::begin), sizeof kTag);
    EXPECT_EQ(loaded->Read(&file), 0);
}
