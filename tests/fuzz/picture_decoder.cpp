// Decodes arbitrary bytes as a picture file: PNG, JPEG or BMP by their first bytes.
#include "platform/gdi/PictureDecoder.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/corvane-fuzz-picture-" + std::to_string(getpid());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::string error;
    PictureDecoder::Decode(path, &error);
    std::remove(path.c_str());
    return 0;
}
