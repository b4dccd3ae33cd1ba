#include "lumora/foundation/Jpeg.h"

#include "foundation_pictures/PictureFiles.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/WinUser.h"

#include "tests/platform_support/WaitUntil.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using JpegFiles = PictureFolder;

std::wstring Fixture(const char* name)
{
    return Utf8ToWide(std::string(CORVANE_TEST_DATA) + "/pictures/" + name);
}

// Red grows to the right, green downwards, blue is constant: any swap of
// channels or rows shows.
std::vector<BYTE> Gradient(int width, int height)
{
    std::vector<BYTE> rows(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rows[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<BYTE>(x * 255 / width);
            p[1] = static_cast<BYTE>(y * 255 / height);
            p[2] = 128;
        }
    return rows;
}

int WorstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

BITMAPINFOHEADER HeaderOf(const CDib& dib)
{
    BITMAPINFOHEADER header = {};
    std::memcpy(&header, dib.GetBlock().data(), sizeof header);
    return header;
}

} // namespace

TEST_F(JpegFiles, RowsRoundTripThroughAFileWithinJpegLoss)
{
    const std::vector<BYTE> rows = Gradient(641, 480);
    ASSERT_EQ(CJpeg::WriteJpegPixels(WidePath("a.jpg"), rows, 641, 480), 1);
    int width = 0;
    int height = 0;
    const std::vector<BYTE> back = CJpeg::ReadJpegPixels(WidePath("a.jpg"), width, height);
    ASSERT_EQ(width, 641);
    ASSERT_EQ(height, 480);
    ASSERT_EQ(back.size(), rows.size());
    EXPECT_LE(WorstDifference(back, rows), 6);
}

TEST_F(JpegFiles, JpegsBecomeBottomUpBgrPicturesWithPaddedRows)
{
    for (const int width : {640, 641}) {
        ASSERT_EQ(CJpeg::WriteJpegPixels(WidePath("in.jpg"), Gradient(width, 480), width, 480), 1);
        CJpeg jpeg;
        ASSERT_EQ(jpeg.JpegToDib(WidePath("in.jpg")), 1);
        const CDib* dib = jpeg.GetPicture();
        ASSERT_NE(dib, nullptr);
        const BITMAPINFOHEADER header = HeaderOf(*dib);
        const size_t rowBytes = width == 640 ? 1920 : 1924;
        EXPECT_EQ(header.biBitCount, 24);
        EXPECT_EQ(header.biWidth, width);
        EXPECT_EQ(header.biHeight, 480);
        EXPECT_EQ(header.biSizeImage, rowBytes * 480);
        ASSERT_EQ(dib->GetBlock().size(), 40 + rowBytes * 480);
        // The first stored row is the picture's bottom row (green near 255), and the
        // last pixel of a row is the rightmost (red near 255), stored blue first.
        const BYTE* bottomRight = dib->GetBlock().data() + 40 + (width - 1) * 3;
        EXPECT_NEAR(bottomRight[0], 128, 4);
        EXPECT_NEAR(bottomRight[1], 254, 4);
        EXPECT_NEAR(bottomRight[2], 254, 4);
        const BYTE* topLeft = dib->GetBlock().data() + 40 + rowBytes * 479;
        EXPECT_NEAR(topLeft[1], 0, 4);
        EXPECT_NEAR(topLeft[2], 0, 4);
    }
}

TEST_F(JpegFiles, AGreyJpegGivesEqualTriplesAndAColourOneFromAnotherEncoderReadsAsRgb)
{
    CJpeg jpeg;
    ASSERT_EQ(jpeg.JpegToDib(Fixture("grey-40x30.jpg")), 1);
    const std::vector<BYTE>& block = jpeg.GetPicture()->GetBlock();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const BYTE* p = block.data() + 40 + y * 120 + x * 3;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << ", " << y;
        }

    int width = 0;
    int height = 0;
    const std::vector<BYTE> colour = CJpeg::ReadJpegPixels(Fixture("colour-641x480.jpg"), width, height);
    ASSERT_EQ(colour.size(), 641u * 480u * 3u);
    // Red at the top fading to blue at the bottom: red first in each triple.
    EXPECT_GT(colour[0], 200);
    EXPECT_LT(colour[2], 60);
    EXPECT_GT(colour[colour.size() - 1], 200);
}

TEST_F(JpegFiles, APictureGoesToJpegAndBackClosely)
{
    const std::vector<BYTE> rows = Gradient(101, 67);
    ASSERT_EQ(CJpeg::WriteJpegPixels(WidePath("in.jpg"), rows, 101, 67), 1);
    CJpeg first;
    ASSERT_EQ(first.JpegToDib(WidePath("in.jpg")), 1);
    ASSERT_EQ(first.DibToJpeg(WidePath("out.jpg")), 1);
    CJpeg second;
    ASSERT_EQ(second.JpegToDib(WidePath("out.jpg")), 1);
    EXPECT_EQ(second.GetPicture()->GetBlock().size(), first.GetPicture()->GetBlock().size());
    EXPECT_LE(WorstDifference(second.GetPicture()->GetBlock(), first.GetPicture()->GetBlock()), 6);

    CJpeg empty;
    EXPECT_EQ(empty.DibToJpeg(WidePath("none.jpg")), 0);
    EXPECT_EQ(empty.DibToJpeg(WidePath("given.jpg"), first.GetPicture()), 1);
}

// A camera's picture is read on a worker thread: what the library says about it is
// handed to the caller, and no box ever opens for it.
TEST_F(JpegFiles, BadFilesKeepThePreviousPictureAndTheLibrarysFaultIsReportedWithoutABox)
{
    MSG message;
    PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE); // this thread is the UI thread
    HeadlessBackend* backend = HeadlessBackend::Current();
    ASSERT_NE(backend, nullptr);
    const size_t boxes = backend->MessageBoxes().size();

    CJpeg jpeg;
    ASSERT_EQ(jpeg.JpegToDib(Fixture("grey-40x30.jpg")), 1);
    EXPECT_EQ(jpeg.GetFault().kind, JpegFault::Kind::None);
    const std::vector<BYTE> before = jpeg.GetPicture()->GetBlock();
    struct Case {
        const char* name;
        int result;
        JpegFault::Kind fault;
        const char* message; // part of the library's text, or none
    };
    const Case cases[] = {
        {"corrupt.jpg", 0, JpegFault::Kind::Fatal, "Empty JPEG image"},
        {"oversize-20000.jpg", 0, JpegFault::Kind::None, nullptr},
        {"missing.jpg", 0, JpegFault::Kind::None, nullptr},
        // A cut-off scan still decodes: the library fills the rest and warns once.
        {"truncated-40x30.jpg", 1, JpegFault::Kind::Warning, "Premature end of JPEG file"},
        {"grey-40x30.jpg", 1, JpegFault::Kind::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jpeg.JpegToDib(Fixture(c.name)), c.result);
        if (c.result == 0) {
            EXPECT_EQ(jpeg.GetPicture()->GetBlock(), before);
        }
        EXPECT_EQ(jpeg.GetFault().kind, c.fault);
        if (c.message != nullptr) {
            EXPECT_NE(jpeg.GetFault().message.find(c.message), std::string::npos) << jpeg.GetFault().message;
        } else {
            EXPECT_EQ(jpeg.GetFault().message, "");
        }
        int width = 0;
        int height = 0;
        JpegFault fault;
        EXPECT_EQ(CJpeg::ReadJpegPixels(Fixture(c.name), width, height, &fault).empty(), c.result == 0);
        EXPECT_EQ(fault.kind, c.fault);
    }
    PumpUntilIdle();
    EXPECT_EQ(backend->MessageBoxes().size(), boxes) << "no box for any picture";
}

// The snapshot's worker reads the picture while the UI thread may be joining it: the
// read must never wait for the UI thread, which here handles nothing until it ends.
TEST_F(JpegFiles, AFaultOnAWorkerThreadNeitherWaitsForTheUiThreadNorOpensABox)
{
    MSG message;
    PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
    HeadlessBackend* backend = HeadlessBackend::Current();
    ASSERT_NE(backend, nullptr);
    const size_t boxes = backend->MessageBoxes().size();

    for (const char* name : {"corrupt.jpg", "truncated-40x30.jpg"}) {
        SCOPED_TRACE(name);
        CJpeg jpeg;
        std::atomic<int> result{-1};
        std::thread worker([&] { result = jpeg.JpegToDib(Fixture(name)); });
        const bool ended = WaitUntil([&] { return result != -1; }, 10000);
        // A worker held by the UI thread is let go, so that the case can end.
        while (result == -1) {
            PumpUntilIdle();
            std::this_thread::yield();
        }
        worker.join();
        EXPECT_TRUE(ended) << "the worker waited for the UI thread";
        EXPECT_NE(jpeg.GetFault().kind, JpegFault::Kind::None);
    }
    PumpUntilIdle();
    EXPECT_EQ(backend->MessageBoxes().size(), boxes);
}

TEST_F(JpegFiles, WriterRefusesEmptyShortOrUnwritableInput)
{
    const std::vector<BYTE> rows = Gradient(8, 8);
    EXPECT_EQ(CJpeg::WriteJpegPixels(WidePath("a.jpg"), {}, 8, 8), 0);
    EXPECT_EQ(CJpeg::WriteJpegPixels(WidePath("a.jpg"), rows, 0, 8), 0);
    EXPECT_EQ(CJpeg::WriteJpegPixels(WidePath("a.jpg"), rows, 8, 9), 0);
    EXPECT_EQ(CJpeg::WriteJpegPixels(WidePath("no/such/folder/a.jpg"), rows, 8, 8), 0);
}

// A write the disk cuts short (here a file size limit, which holds for root as well)
// or a folder standing at the name: the writer says so, and what stood at the name
// before stays, with no work file beside it.
TEST_F(JpegFiles, APictureThatCannotBeWrittenWholeLeavesWhatStoodAtItsName)
{
    ASSERT_EQ(CJpeg::WriteJpegPixels(WidePath("old.jpg"), Gradient(8, 8), 8, 8), 1);
    const std::vector<uint8_t> old = ReadFile("old.jpg");
    ASSERT_EQ(::mkdir(Path("folder.jpg").c_str(), 0700), 0);
    const std::vector<BYTE> large = Gradient(641, 480);

    struct rlimit unlimited {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto limitFileSize = [&] {
        const struct rlimit limit = {static_cast<rlim_t>(old.size() + 1024), unlimited.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    };
    const struct {
        const char* name;
        const char* file;
        std::function<void()> fault;
    } cases[] = {
        {"the disk cuts the write", "old.jpg", limitFileSize},
        {"a folder stands at the name", "folder.jpg", [] {}},
    };
    // Past the limit a write fails with EFBIG instead of ending the process.
    const sighandler_t previous = std::signal(SIGXFSZ, SIG_IGN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        EXPECT_EQ(CJpeg::WriteJpegPixels(WidePath(c.file), large, 641, 480), 0);
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_EQ(::access((Path(c.file) + ".part").c_str(), F_OK), -1) << "no work file is left";
    }
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(ReadFile("old.jpg"), old);
    struct stat folder {};
    EXPECT_TRUE(::stat(Path("folder.jpg").c_str(), &folder) == 0 && S_ISDIR(folder.st_mode));
}
