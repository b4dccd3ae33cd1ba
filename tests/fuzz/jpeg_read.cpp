// Decodes arbitrary bytes as a JPEG file: the snapshot path hands the reader
// whatever an encoder sent.
#include "lumora/foundation/Jpeg.h"

#include "lumora/foundation/TextHelpers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/corvane-fuzz-jpeg-" + std::to_string(getpid()) + ".jpg";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    int width = 0;
    int height = 0;
    JpegFault fault;
    CJpeg::ReadJpegPixels(Utf8ToWide(path), width, height, &fault);
    std::remove(path.c_str());
    return 0;
}
