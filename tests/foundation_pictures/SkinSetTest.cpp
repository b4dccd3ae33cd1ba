// The skin folder must hold every picture that the windows load by name, and each
// pressed or disabled picture must have its normal picture's size, because a
// button draws every state into the size of its normal picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The folder comes from the source tree through a compile-time macro, so the working directory of
// the test run doesn't matter.
const fs::path SkinFolder = fs::path(CORVANE_SOURCE_DIR) / "resources" / "Skin";

// The pictures the console's windows load from the skin folder.
const std::set<std::string> WindowPictures = {
    "BACK.png", "BACK_pre.png", "set.png", "set_pre.png", "Min.png", "Min_pre.png", "Close.png", "Close_pre.png",
    "VideoListLeft.png", "VideoListLeft_pre.png", "VideoListLeft_disable.png",
    "VideoListRight.png", "VideoListRight_pre.png", "VideoListRight_disable.png",
    "PowerOff.png", "PowerOff_pre.png", "PowerOn.png", "PowerOn_pre.png", "TxAll.png", "TxAll_pre.png",
    "PresetMore.png", "PresetMore_pre.png", "PresetRecent.png", "PresetRecent_pre.png", "Preset.png",
    "Preset_pre.png", "Preset_1.png", "Preset_1_pre.png", "Preset_2.png", "Preset_2_pre.png", "Preset_3.png",
    "Preset_3_pre.png", "CallEnviro.png", "CallEnviro_pre.png", "All.png", "All_pre.png",
    "up_normal.png", "up_highlight.png", "up_disabled.png", "down_normal.png", "down_highlight.png",
    "down_disabled.png", "button-01.png", "button-01-select.png", "bg_item_select.png", "lock.png", "unlock.png",
    "delete.png", "wscene2.png", "tvwall.png", "tx_online.png", "tx_offline.png", "logo.png",
};

// Plain picture names in string literals of the sources; paths, URLs and format
// patterns ("%d.png") are not skin names.
std::set<std::string> NamesInSources()
{
    // The quote must be followed directly by the name, and a slash or percent sign isn't in the
    // character set: "lock.png" matches, "Skin/lock.png" doesn't. The raw string needs its own
    // delimiter because the pattern itself contains a bracket followed by a quote.
    const std::regex literal(R"re("([A-Za-z0-9_\-]+\.png)")re");
    std::set<std::string> names;
    for (const char* folder : {"lumora", "tarn"}) {
        const fs::path root = fs::path(CORVANE_SOURCE_DIR) / folder;
        // recursive_directory_iterator throws on a folder that doesn't exist, so an absent one is
        // passed over here.
        if (!fs::exists(root))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The default-constructed end is the past-the-end iterator. Group 1 is the name
            // without its quotes, and the set drops repeats.
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
                names.insert((*m)[1].str());
        }
    }
    return names;
}

// The fields of a PNG's first chunk that the tests compare; they stay 0 when the header can't be
// read.
struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

// Reads just the first 33 bytes: 8 of signature, 4 of chunk length, 4 of chunk type, 13 of IHDR
// data and 4 of checksum. A missing or shorter file fails the read and gives false, with the
// header left untouched.
bool ReadPngHeader(const fs::path& path, PngHeader& header)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char bytes[33] = {};
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
        return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The chunk type stands at bytes 12 to 15, after the signature and the length. PNG requires
    // IHDR to come first, so the fixed offsets below hold.
    if (!std::equal(signature, signature + 8, bytes) || std::string(bytes + 12, bytes + 16) != "IHDR")
        return false;
    // PNG numbers have their high byte first: 00 00 00 78 gives 120. Each byte is widened to
    // uint32_t before its shift, because a byte of 0x80 or more shifted by 24 wouldn't fit a
    // signed int.
    auto be32 = [&](int at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8)
               | bytes[at + 3];
    };
    header.width = be32(16);
    header.height = be32(20);
    header.bitDepth = bytes[24];
    header.colourType = bytes[25];
    return true;
}

// The normal picture of a state picture, or empty for a normal picture.
std::string NormalPictureOf(const std::string& name)
{
    // No suffix here is the ending of another, "_disabled.png" and "_disable.png" included, so
    // their order doesn't affect the result.
    static const std::pair<const char*, const char*> suffixes[] = {
        {"_pre.png", ".png"},          {"_disable.png", ".png"},       {"-select.png", ".png"},
        {"_highlight.png", "_normal.png"}, {"_disabled.png", "_normal.png"},
    };
    for (const auto& [suffix, normal] : suffixes) {
        const std::string s(suffix);
        // The name must be longer than the suffix, so a bare "_pre.png" doesn't count as a state
        // of a nameless picture. "up_highlight.png" leaves "up" and becomes "up_normal.png".
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
            return name.substr(0, name.size() - s.size()) + normal;
    }
    return {};
}

} // namespace

TEST(SkinSet, EveryPictureNamedByTheWindowsOrTheSourcesIsAnRgbOrRgbaPng)
{
    std::set<std::string> names = WindowPictures;
    // merge moves over the names that the list doesn't have yet, so each picture is checked once.
    names.merge(NamesInSources());
    for (const std::string& name : names) {
        PngHeader header;
        // The ASSERT ends the test at the first unreadable picture, since the checks below would
        // otherwise look at an empty header.
        ASSERT_TRUE(ReadPngHeader(SkinFolder / name, header)) << name << " is missing or not a PNG";
        // 8 bits per channel, with straight alpha where the picture has any: the loader
        // premultiplies it for blending.
        EXPECT_EQ(header.bitDepth, 8) << name;
        // In PNG, colour type 2 is RGB and 6 is RGB with alpha; palette and greyscale pictures
        // fail here.
        EXPECT_TRUE(header.colourType == 6 || header.colourType == 2) << name;
        EXPECT_GT(header.width, 0u) << name;
        EXPECT_LE(header.width, 1920u) << name;
        EXPECT_LE(header.height, 1080u) << name;
    }
}

TEST(SkinSet, StatePicturesHaveTheSizeOfTheirNormalPicture)
{
    int statePictures = 0;
    // Goes through the folder rather than the list of names, so a state picture that nobody listed
    // is compared as well.
    for (const fs::directory_entry& entry : fs::directory_iterator(SkinFolder)) {
        const std::string name = entry.path().filename().string();
        const std::string normal = NormalPictureOf(name);
        if (normal.empty())
            continue;
        ++statePictures;
        PngHeader state;
        PngHeader base;
        ASSERT_TRUE(ReadPngHeader(entry.path(), state)) << name;
        // A state picture without its normal picture also fails, because the header of the derived
        // name can't be read.
        ASSERT_TRUE(ReadPngHeader(SkinFolder / normal, base)) << normal << " for " << name;
        EXPECT_EQ(state.width, base.width) << name;
        EXPECT_EQ(state.height, base.height) << name;
    }
    // Without this the test would pass having compared nothing, for instance after a change of the
    // naming pattern.
    EXPECT_GT(statePictures, 0);
}
