/*
 * Checks that the shared library offers its five public calls and no other names. It loads the
 * library and looks up each call, then reads the ELF file itself and compares the defined dynamic
 * symbols with the same list. The second step is needed because a lookup by name cannot reveal
 * additional exports.
 */
#include "quillet/quillet.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const std::set<std::string> kExports = {"quilletCompress", "quilletOpen", "quilletClose", "quilletDecompress",
                                        "quilletRead"};

std::filesystem::path LibraryPath()
{
    // The library is expected beside the running test binary, so the working directory does not
    // matter.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libquillet.so";
}

// The names that the library defines in its dynamic symbol table.
std::set<std::string> DefinedDynamicSymbols(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (file.size() < sizeof(Elf64_Ehdr))
        return names;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM)
            continue;
        // For a dynamic symbol table, sh_link is the index of the section that holds its names.
        const char* strings = file.data() + sections[sections[i].sh_link].sh_offset;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(file.data() + sections[i].sh_offset);
        const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (size_t s = 0; s < count; ++s) {
            // Undefined entries are imports from other libraries, not exports.
            if (symbols[s].st_shndx != SHN_UNDEF && symbols[s].st_name != 0)
                names.insert(strings + symbols[s].st_name);
        }
    }
    return names;
}

TEST(QuilletExports, LibraryExportsExactlyTheFiveCalls)
{
    const std::filesystem::path path = LibraryPath();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;

    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const std::string& name : kExports)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    // Equal addresses show that the loaded file is the same library this test is linked against.
    EXPECT_EQ(dlsym(library, "quilletOpen"), reinterpret_cast<void*>(&quilletOpen));
    dlclose(library);

    EXPECT_EQ(DefinedDynamicSymbols(path), kExports);
}

} // namespace
