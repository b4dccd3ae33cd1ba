#pragma once
// Small BMP files built byte by byte, and a temporary folder per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct BmpSpec {
    int32_t width = 4;
    int32_t height = 3;
    uint16_t bitCount = 24;
    uint32_t headerSize = 40;
    uint32_t compression = 0;
    uint32_t colourCount = 0;
    uint32_t imageSize = 0;
    std::vector<uint8_t> table;  // colour table bytes as written
    std::vector<uint8_t> pixels; // bottom-up padded rows as written
};

size_t BmpRowBytes(int32_t width, int bitCount);
// A file header, a 40-byte info header (or whatever headerSize says, zero-filled
// past 40), the table and the pixels.
std::vector<uint8_t> MakeBmp(const BmpSpec& spec);
// Pixels of a 24-bit picture whose bytes are a pattern of their position.
std::vector<uint8_t> PatternPixels(int32_t width, int32_t height, int bitCount);

class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    std::wstring WidePath(const std::string& name) const;
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> ReadFile(const std::string& name) const;

    std::string m_folder;
};
