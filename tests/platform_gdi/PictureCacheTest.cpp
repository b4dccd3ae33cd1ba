// The picture cache: every loader of a file shares one decode; a file changed on
// disk is read again; threads loading one file at once share one whole picture;
// the pictures kept stay within the byte budget.
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/PictureCache.h"
#include "platform/soui/SImgDecoderFactory.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder, so a picture that an earlier test left in the cache is not found
// under this test's paths. The cache itself is one instance shared by the tests, so they compare
// Decodes() with a count taken beforehand, not with an absolute number.
class PictureCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and m_folder can
        // be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "corvane-picture-cache-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        // With an error_code, remove_all reports a failed removal there instead of throwing, so
        // leftovers do not fail the test.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // A PNG of one opaque colour (0xRRGGBB); returns its path.
    std::string WritePng(const char* name, int width, int height, unsigned colour) const
    {
        const std::string path = (m_folder / name).string();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        // cairo takes channels from 0 to 1: 0x2080C0 becomes 32/255, 128/255 and 192/255. The
        // source is fully opaque, so the values stored in the file are the ones asked for.
        cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                             (colour & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // An EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
        // function that returns a string. The surface is also still destroyed after a failure.
        EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
        return path;
    }

    // An uncompressed 32-bit BMP of one opaque colour (0xRRGGBB): its length
    // depends only on its width and height. Written in place, so a rewrite keeps the
    // file's inode.
    std::string WriteBmp(const char* name, int width, int height, unsigned colour) const
    {
        const std::string path = (m_folder / name).string();
        const uint32_t pixelBytes = static_cast<uint32_t>(width * height * 4);
        // A 14-byte file header and a 40-byte info header. Fields not set below stay zero, which
        // is how the compression field gets its 0.
        std::vector<uint8_t> bytes(54, 0);
        // Writes the low byte first on a host of either byte order. An 8 by 8 picture has 256
        // pixel bytes, so its file length of 310 (0x136) is stored as 36 01 00 00.
        const auto put32 = [&bytes](size_t at, uint32_t value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, 54 + pixelBytes);
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<uint32_t>(width));
        put32(22, static_cast<uint32_t>(-height)); // top-down rows
        bytes[26] = 1;                              // one plane
        bytes[28] = 32;                             // bits per pixel; compression 0
        put32(34, pixelBytes);
        // Pixels are stored blue, green, red, alpha. At four bytes each, a row is already a
        // multiple of four bytes and needs no padding.
        for (int i = 0; i < width * height; ++i)
            bytes.insert(bytes.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                       static_cast<uint8_t>(colour >> 16), 0xFF});
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a caller loads, stats or re-dates the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Widens byte by byte, which is right only for ASCII paths.
    static std::wstring Wide(const std::string& path) { return std::wstring(path.begin(), path.end()); }

    // 0xRRGGBB of a CImage's pixel.
    static unsigned PixelOf(CImage& image, int x, int y)
    {
        // The bytes lie blue, green, red, so p[2] becomes the top byte. The address is used
        // unchecked: x and y must be inside the image.
        const auto* p = static_cast<const uint8_t*>(image.GetPixelAddress(x, y));
        return (unsigned(p[2]) << 16) | (unsigned(p[1]) << 8) | p[0];
    }

    fs::path m_folder;
};

TEST_F(PictureCacheTest, EveryLoaderOfOneFileSharesOneDecode)
{
    const std::string path = WritePng("skin.png", 40, 20, 0x2080C0);
    PictureCache& cache = PictureCache::Instance();
    const long before = cache.Decodes();

    std::vector<std::unique_ptr<CImage>> images;
    for (int i = 0; i < 12; ++i) {
        images.push_back(std::make_unique<CImage>());
        ASSERT_EQ(images.back()->Load(Wide(path).c_str()), S_OK);
    }
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> bitmaps;
    for (int i = 0; i < 4; ++i) {
        bitmaps.push_back(std::make_unique<Gdiplus::Bitmap>(Wide(path).c_str()));
        ASSERT_EQ(bitmaps.back()->GetLastStatus(), Gdiplus::Ok);
    }
    const SOUI::SImgDecoderFactory kit;
    ASSERT_NE(kit.DecodeFile(Wide(path)), nullptr);

    // Seventeen loads through three classes (12 CImage, 4 Bitmap, 1 factory) add a single decode.
    EXPECT_EQ(cache.Decodes() - before, 1);
    // Each CImage has pixels of its own, so a caller that prepares them (alpha,
    // grey) changes nobody else's.
    for (auto& image : images) {
        EXPECT_EQ(image->GetWidth(), 40);
        EXPECT_EQ(PixelOf(*image, 39, 19), 0x2080C0u);
    }
    *static_cast<uint8_t*>(images[0]->GetPixelAddress(0, 0)) = 0;
    // The byte cleared above is the blue of pixel (0, 0). If the two images shared pixels, this
    // would read 0x208000.
    EXPECT_EQ(PixelOf(*images[1], 0, 0), 0x2080C0u);
    EXPECT_EQ(bitmaps[3]->GetWidth(), 40u);
}

TEST_F(PictureCacheTest, AFileChangedOrReplacedOnDiskIsReadAgain)
{
    // The decoder goes by the content, whatever the name says.
    const std::string path = WriteBmp("status.img", 8, 8, 0xFF0000);
    PictureCache& cache = PictureCache::Instance();
    CImage image;
    ASSERT_EQ(image.Load(Wide(path).c_str()), S_OK);
    EXPECT_EQ(PixelOf(image, 4, 4), 0xFF0000u);

    enum class Write { SameLength, InPlace, Replaced };
    struct Change {
        const char* what;
        Write write;
        unsigned colour;
        int width;
    };
    // The rounds build on each other: each starts from the file the one before left behind. Every
    // round brings a new colour, so a stale picture shows up as a wrong pixel as well as a missing
    // decode.
    const Change changes[] = {
        // Size and inode stay: only the time tells.
        {"rewritten in place with the same length", Write::SameLength, 0x00FF00, 8},
        {"rewritten in place with another length", Write::InPlace, 0x0000FF, 8},
        {"replaced by another file", Write::Replaced, 0xFFFF00, 16},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const long before = cache.Decodes();
        // Read before the write, so that one second more is sure to differ from the time the
        // cached picture was loaded under.
        const auto written = fs::last_write_time(path);
        struct ::stat was {};
        ASSERT_EQ(::stat(path.c_str(), &was), 0);
        switch (change.write) {
        case Write::SameLength:
            WriteBmp("status.img", change.width, change.width, change.colour);
            break;
        case Write::InPlace:
            // Writes a PNG over what was a BMP, so the format changes together with the length
            // while the name stays.
            WritePng("status.img", change.width, change.width, change.colour);
            break;
        case Write::Replaced:
            // The new file is written under another name and then renamed over the path, so the
            // path leads to a different inode.
            fs::rename(WritePng("other.png", change.width, change.width, change.colour), path);
            break;
        }
        // Set, not left to the clock: a file system with coarse times may give the
        // rewrite the old one.
        fs::last_write_time(path, written + std::chrono::seconds(1));
        // Checks the premise of this round. If the size or the inode had changed too, a cache that
        // ignored the time could still pass.
        if (change.write == Write::SameLength) {
            struct ::stat now {};
            ASSERT_EQ(::stat(path.c_str(), &now), 0);
            ASSERT_EQ(now.st_size, was.st_size);
            ASSERT_EQ(now.st_ino, was.st_ino);
        }
        // Loads into the CImage that still holds the previous picture, so the new one must take
        // its place, including the width of 16 in the last round.
        ASSERT_EQ(image.Load(Wide(path).c_str()), S_OK);
        EXPECT_EQ(PixelOf(image, 4, 4), change.colour);
        EXPECT_EQ(image.GetWidth(), change.width);
        EXPECT_EQ(cache.Decodes() - before, 1);
    }
}

TEST_F(PictureCacheTest, ThreadsLoadingOneFileAtOnceGetOneWholePicture)
{
    // Large enough that the decode is still running when the other threads ask.
    const std::string path = WritePng("wall.png", 1920, 1080, 0x336699);
    PictureCache& cache = PictureCache::Instance();
    const long before = cache.Decodes();

    constexpr int kThreads = 8;
    // Holds each thread until all eight have arrived, so that the loads begin as close together as
    // possible.
    std::latch start(kThreads);
    // Sized before the threads start: each thread writes only its own slot, so the vector needs no
    // lock and never reallocates under them.
    std::vector<std::shared_ptr<const DecodedPicture>> pictures(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            std::string error;
            pictures[i] = cache.Load(path, &error);
        });
    // The slots may be read only after the joins, which make each thread's write visible here.
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(cache.Decodes() - before, 1);
    for (const auto& picture : pictures) {
        ASSERT_NE(picture, nullptr);
        // Compares the pointers, not the contents: the threads must hold the very same picture,
        // not equal copies.
        EXPECT_EQ(picture, pictures[0]);
    }
    ASSERT_EQ(pictures[0]->width, 1920);
    ASSERT_EQ(pictures[0]->height, 1080);
    ASSERT_EQ(pictures[0]->pixels.size(), static_cast<size_t>(pictures[0]->stride) * 1080);
    const DecodedPicture& whole = *pictures[0];
    // The last pixel of the last row (row 1079, column 1919), at three or four bytes a pixel. A
    // picture handed out before its decode had finished would most likely be wrong here.
    const uint8_t* last = &whole.pixels[static_cast<size_t>(1079) * whole.stride + 1919 * (whole.bitsPerPixel / 8)];
    EXPECT_EQ((unsigned(last[2]) << 16) | (unsigned(last[1]) << 8) | last[0], 0x336699u);
}

TEST_F(PictureCacheTest, KeptPicturesStayWithinTheBudgetOldestDroppedFirst)
{
    PictureCache& cache = PictureCache::Instance();
    std::string error;
    const std::string first = WritePng("first.png", 100, 100, 0x010101);
    const std::string second = WritePng("second.png", 100, 100, 0x020202);
    const std::string third = WritePng("third.png", 100, 100, 0x030303);
    // A budget of zero empties the cache of what earlier tests left, which would otherwise count
    // in HeldBytes(). The default then goes back so that the next load is kept.
    cache.SetBudget(0);
    cache.SetBudget(PictureCache::kDefaultBudgetBytes);
    const auto held = cache.Load(first, &error);
    ASSERT_NE(held, nullptr);
    // Room for two of the three.
    const size_t each = sizeof(DecodedPicture) + held->pixels.size();
    cache.SetBudget(2 * each);

    cache.Load(second, &error);
    // A hit has to renew the picture's place. If only the first load counted, the next line would
    // drop this picture instead of the second.
    cache.Load(first, &error); // now the most recently loaded
    cache.Load(third, &error); // drops the second
    EXPECT_EQ(cache.HeldBytes(), 2 * each);

    // The two pictures expected to be kept are asked for first. Loading the second one decodes it
    // and pushes another out, so checking it earlier would spoil the other checks.
    long before = cache.Decodes();
    cache.Load(first, &error);
    cache.Load(third, &error);
    EXPECT_EQ(cache.Decodes() - before, 0);
    cache.Load(second, &error);
    EXPECT_EQ(cache.Decodes() - before, 1);

    // A picture dropped from the cache lives on for whoever holds it.
    cache.SetBudget(0);
    EXPECT_EQ(cache.HeldBytes(), 0u);
    // All three colour bytes of 0x010101 are the same, so the check does not depend on channel
    // order.
    EXPECT_EQ(held->pixels[0], 0x01);
    // With no budget, a load still returns its picture but has to decode it, even though `held`
    // keeps an equal one alive.
    before = cache.Decodes();
    EXPECT_NE(cache.Load(first, &error), nullptr);
    EXPECT_EQ(cache.Decodes() - before, 1);
    // The cache outlives this test, and a budget of zero would break later tests that count on a
    // shared decode.
    cache.SetBudget(PictureCache::kDefaultBudgetBytes);
}

TEST_F(PictureCacheTest, AFileThatFailsIsNotKeptAndIsReadOnceMended)
{
    const std::string path = (m_folder / "late.png").string();
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fputs("not a picture", file);
        std::fclose(file);
    }
    PictureCache& cache = PictureCache::Instance();
    std::string error;
    EXPECT_EQ(cache.Load(path, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // Cleared so that the next check cannot be met by text left from the first failure.
    error.clear();
    EXPECT_EQ(cache.Load((m_folder / "missing.png").string(), &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    // Writes a real picture to the path that has just failed. Had the cache remembered the failure
    // for that path, the load below would return null again.
    WritePng("late.png", 4, 4, 0xABCDEF);
    const auto picture = cache.Load(path, &error);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 4);
}

} // namespace
