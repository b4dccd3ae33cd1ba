#pragma once
// A few generated JPEG pictures that an encoder plays in turn: colour bars with a
// band whose place differs per picture, so that consecutive frames differ.
#include <string>
#include <vector>

enum class ChromaSubsampling { k420, k422, k444 };

class MjpegFrameSet {
public:
    MjpegFrameSet(int width, int height, ChromaSubsampling subsampling, int count = 4, int quality = 85);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return static_cast<int>(m_frames.size()); }
    const std::string& Frame(int index) const { return m_frames[static_cast<size_t>(index) % m_frames.size()]; }

    // One picture as a JPEG file in memory.
    static std::string EncodeRgb(const std::vector<unsigned char>& rgb, int width, int height,
                                 ChromaSubsampling subsampling, int quality);

private:
    int m_width;
    int m_height;
    std::vector<std::string> m_frames;
};
