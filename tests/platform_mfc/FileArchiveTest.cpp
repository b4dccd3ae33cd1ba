// The framework's run-time classes, file and archive: registration by name, the
// first of two registrations kept, values through a buffered archive, and file
// errors reported as results.
#include "platform/mfc/Afx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class Shape : public CObject {
    DECLARE_SERIAL(Shape)

public:
    void Serialize(CArchive& archive) override
    {
        // One method serves both directions, so values must be read in the order and with the
        // types they were written.
        if (archive.IsStoring())
            archive << sides;
        else
            archive >> sides;
    }
    DWORD sides = 0;
};

// The last argument is the schema number, which the lookup by name reads back as 2.
IMPLEMENT_SERIAL(Shape, CObject, 2)

class FileArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a new folder, so files called "data" or "kept" cannot meet those of
        // another run.
        char pattern[] = "/tmp/corvane-archive-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::wstring PathOf(const char* name) const
    {
        const std::string path = folder + "/" + name;
        // Widens byte by byte, which is right for ASCII paths like the ones used here.
        return std::wstring(path.begin(), path.end());
    }

    std::string folder;
};

TEST(RuntimeClasses, SerialClassesAreFoundByNameAndTheFirstOfTwoRegistrationsStays)
{
    const CRuntimeClass* shape = CRuntimeClass::FromName("Shape");
    ASSERT_EQ(shape, RUNTIME_CLASS(Shape));
    EXPECT_EQ(shape->m_wSchema, 2u);
    EXPECT_EQ(shape->m_nObjectSize, static_cast<int>(sizeof(Shape)));
    // The caller owns the object that CreateObject makes.
    const std::unique_ptr<CObject> made(shape->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Shape)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_EQ(dynamic_cast<Shape*>(made.get())->sides, 0u);

    // Static, so the address given to Register stays valid after the test. Its name is already
    // taken, so it is refused, and the lookup still finds the first class.
    static const CRuntimeClass other = {"Shape", 1, 9, nullptr, RUNTIME_CLASS(CObject)};
    EXPECT_FALSE(CRuntimeClass::Register(&other));
    EXPECT_EQ(CRuntimeClass::FromName("Shape"), RUNTIME_CLASS(Shape));
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    // Classes that are not serial are not registered, and cannot be made.
    EXPECT_EQ(CRuntimeClass::FromName("CWnd"), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CFile)->CreateObject(), nullptr);
}

TEST_F(FileArchiveTest, ValuesAndObjectsGoThroughTheArchiveAndFlushMeetsTheFile)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open(PathOf("data").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
        // The 23 bytes written below fit into the buffer of 64, so the length check depends on the
        // Flush before it. The archive is declared after the file and therefore ends before it.
        CArchive archive(&file, CArchive::store, 64);
        Shape triangle;
        triangle.sides = 3;
        archive << BYTE{1} << WORD{0x0203} << LONG{-4} << LONGLONG{1} << DWORD{5};
        triangle.Serialize(archive);
        // What Flush hands on, the file holds; then the file is written directly.
        archive.Flush();
        // The five values take 19 bytes and the sides of the shape 4, which makes 23; no type
        // marks are stored between them. The four bytes of "tail" bring the file to 27.
        EXPECT_EQ(file.GetLength(), 1u + 2u + 4u + 8u + 4u + 4u);
        const char tail[] = "tail";
        ASSERT_TRUE(file.Write(tail, 4));
        EXPECT_FALSE(archive.IsFailed());
    }
    CFile file;
    ASSERT_TRUE(file.Open(PathOf("data").c_str(), CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 27u);
    CArchive archive(&file, CArchive::load);
    BYTE b = 0;
    WORD w = 0;
    LONG l = 0;
    LONGLONG ll = 0;
    DWORD d = 0;
    // Nothing in the file tells the types, so this must repeat the order of writing exactly.
    archive >> b >> w >> l >> ll >> d;
    EXPECT_EQ(b, 1);
    EXPECT_EQ(w, 0x0203);
    EXPECT_EQ(l, -4);
    EXPECT_EQ(ll, 1);
    EXPECT_EQ(d, 5u);
    Shape read;
    read.Serialize(archive);
    EXPECT_EQ(read.sides, 3u);
    // The archive read ahead; Flush puts the file back where the archive stands.
    archive.Flush();
    // 23 is the first byte after the sides, so a direct read goes on with "tail".
    EXPECT_EQ(file.GetPosition(), 23u);
    char tail[5] = {};
    EXPECT_EQ(file.Read(tail, 8), 4u);
    EXPECT_STREQ(tail, "tail");
    EXPECT_FALSE(archive.IsFailed());
    // Starts at 7 to show that a read past the end sets the value to zero and does not leave it as
    // it was. The failure itself is told by IsFailed.
    DWORD beyond = 7;
    archive >> beyond;
    EXPECT_EQ(beyond, 0u);
    EXPECT_TRUE(archive.IsFailed());
}

TEST_F(FileArchiveTest, FileErrorsAreResultsNotExceptions)
{
    CFile file;
    EXPECT_FALSE(file.Open(PathOf("missing").c_str(), CFile::modeRead));
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
    char buffer[4] = {};
    // The opens above failed, so these calls meet a file that is not open and must answer with 0,
    // FALSE or kError.
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.Seek(0, CFile::end), CFile::kError);
    EXPECT_EQ(file.GetLength(), CFile::kError);
    EXPECT_FALSE(file.Flush());

    ASSERT_TRUE(file.Open(PathOf("kept").c_str(), CFile::modeCreate | CFile::modeReadWrite));
    ASSERT_TRUE(file.Write("abcdef", 6));
    // Two back from the end of six bytes is position 4. Four bytes are then asked for, but only
    // "ef" is left, so the count is 2.
    EXPECT_EQ(file.Seek(-2, CFile::end), 4u);
    EXPECT_EQ(file.Read(buffer, 4), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_TRUE(file.Flush());
    // A newly created file can be read and written by its owner and by nobody else.
    EXPECT_EQ(std::filesystem::status(folder + "/kept").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    file.Close();

    // modeCreate alone empties an existing file; modeNoTruncate keeps its six bytes.
    ASSERT_TRUE(file.Open(PathOf("kept").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 6u);
    // Opened again without a Close in between, which Open must accept.
    ASSERT_TRUE(file.Open(PathOf("kept").c_str(), CFile::modeRead));
    EXPECT_EQ(file.GetFilePath(), PathOf("kept"));
    EXPECT_FALSE(file.Write("x", 1)) << "a file opened for reading refuses writes";
    // The same create flag without modeNoTruncate now cuts the file to length 0.
    ASSERT_TRUE(file.Open(PathOf("kept").c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 0u);
}

} // namespace
