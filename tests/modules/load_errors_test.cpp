// What LoadLibrary answers for what is not a module it can take: the codes
// below 32, and never a crash, a hang or a file left mapped.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include <functional>

#include "module_files.h"
#include "windows.h"

namespace {

// Fixture that builds broken copies of SAMPLE.DLL in the sandbox home, each from the bytes of the
// built module read fresh on every call.
class LoadErrors : public test::ModuleSandbox {
protected:
    // The file of the sample module cut to its first `size` bytes.
    std::string truncated_sample(const std::string& name, std::size_t size) {
        // substr clamps, so a size past the file's length writes the whole module, while a size of
        // 64 keeps just the ELF64 file header.
        return home_file(name, sample_bytes().substr(0, size));
    }
    // Where the last segment that the sample module maps begins and ends in
    // its file (what follows, such as debugging sections, is never mapped).
    std::pair<std::size_t, std::size_t> last_segment() {
        // Reads the program headers straight from the file bytes and keeps the PT_LOAD entry whose
        // file end lies furthest. With loads at [0, 0x1000) and [0x2000, 0x2500), the answer is
        // {0x2000, 0x2500}. It stays {0, 0} when there is no PT_LOAD.
        const std::string bytes = sample_bytes();
        Elf64_Ehdr header;
        std::memcpy(&header, bytes.data(), sizeof header);
        std::pair<std::size_t, std::size_t> last{0, 0};
        for (int i = 0; i < header.e_phnum; ++i) {
            Elf64_Phdr segment;
            std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment,
                        sizeof segment);
            if (segment.p_type == PT_LOAD && segment.p_offset + segment.p_filesz > last.second)
                last = {segment.p_offset, segment.p_offset + segment.p_filesz};
        }
        return last;
    }
    // The sample module with one byte of its header changed.
    std::string patched_sample(const std::string& name, std::size_t offset, char value) {
        std::string bytes = sample_bytes();
        // Callers pass offsets 4 and 5, the e_ident class and data bytes, so only that one field
        // of an otherwise valid module changes.
        bytes[offset] = value;
        return home_file(name, bytes);
    }
};

struct Case {
    const char* what;
    // Makes whatever the case needs; answers the name to load.
    std::function<std::string()> make;
    UINT expected;
};

TEST_F(LoadErrors, EachFaultGetsItsCode) {
    // Each case builds its input only when the loop reaches it and names the exact code below 32
    // that LoadLibrary must answer. DOS names go through C:, the sandbox home.
    const Case cases[] = {
        {"no such file, bare name", [] { return std::string("NOSUCH"); }, 2},
        {"no such file in a folder", [this] { return home_ + "/NOSUCH.DLL"; }, 2},
        {"no such file, DOS name", [] { return std::string("C:\\NOSUCH.DLL"); }, 2},
        {"no such folder", [this] { return home_ + "/nofolder/X.DLL"; }, 3},
        {"no such folder, DOS name", [] { return std::string("C:\\NOFOLDER\\X.DLL"); }, 3},
        {"a text file", [this] { return home_file("TEXT.DLL", "LIBRARY SAMPLE\r\n"); }, 11},
        {"an empty file", [this] { return home_file("EMPTY.DLL", ""); }, 11},
        {"a folder",
         [this] {
             // The name exists but is a folder, so it must be refused as a bad file rather than
             // reported as missing.
             std::filesystem::create_directories(home_ + "/FOLDER.DLL");
             return home_ + "/FOLDER.DLL";
         },
         11},
        {"a folder, DOS name",
         [this] {
             std::filesystem::create_directories(home_ + "/FOLDER2.DLL");
             return std::string("C:\\FOLDER2.DLL");
         },
         11},
        {"a FIFO",
         [this] {
             ::mkfifo((home_ + "/FIFO.DLL").c_str(), 0600);
             // Nothing ever opens this FIFO for writing, so a blocking read-only open of it would
             // never return.
             return home_ + "/FIFO.DLL";
         },
         11},
        {"a FIFO, DOS name",
         [this] {
             ::mkfifo((home_ + "/FIFO2.DLL").c_str(), 0600);
             return std::string("C:\\FIFO2.DLL");
         },
         11},
        {"the ELF header alone", [this] { return truncated_sample("HEADER.DLL", 64); }, 11},
        {"cut at the start of its last mapped segment",
         [this] { return truncated_sample("CUT.DLL", last_segment().first + 16); }, 11},
        {"one byte short",
         [this] { return truncated_sample("SHORT.DLL", last_segment().second - 1); }, 11},
        {"a 32-bit ELF file", [this] { return patched_sample("ELF32.DLL", 4, 1); }, 11},
        {"a big-endian ELF file", [this] { return patched_sample("BIGEND.DLL", 5, 2); }, 11},
        {"a program rather than a module",
         [this] {
             // The running test binary is ELF too, but it is a program rather than a module.
             std::filesystem::copy_file("/proc/self/exe", home_ + "/PROGRAM.DLL");
             return home_ + "/PROGRAM.DLL";
         },
         11},
        {"no descriptor", [] { return std::string("NODESC"); }, 11},
        {"another interface version", [] { return std::string("OTHERVER"); }, 10},
        {"module name outside the module", [] { return std::string("BADNAME"); }, 11},
        {"an export that is data", [] { return std::string("BADEXP"); }, 11},
        {"an export count past the table", [] { return std::string("MANYEXP"); }, 11},
        {"a resource past the module's end", [] { return std::string("BADRES"); }, 11},
        {"two exports with one ordinal", [] { return std::string("DUPORD"); }, 11},
        {"a function nothing defines", [] { return std::string("UNDEF"); }, 11},
        {"no name", [] { return std::string(); }, 2},
    };
    // A failure names its case through SCOPED_TRACE and prints the name that was tried.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = c.make();
        const HINSTANCE answer = LoadLibrary(name.c_str());
        EXPECT_EQ(answer, c.expected) << name;
        // A load that wrongly succeeds is freed so that its module cannot change the cases after
        // it.
        if (answer >= 32) FreeLibrary(answer);
        // After every case, no module may be registered under the name BROKEN.
        EXPECT_EQ(GetModuleHandle("BROKEN"), 0);
    }
}

TEST_F(LoadErrors, NothingOfARefusedModuleStaysMapped) {
    // Bare names with .DLL are found in the program folder, where the build put these broken
    // modules. Each must be refused and leave no mapping of its file behind.
    for (const char* name : {"NODESC.DLL", "OTHERVER.DLL", "BADEXP.DLL", "BADRES.DLL"}) {
        SCOPED_TRACE(name);
        EXPECT_LT(LoadLibrary(name), 32);
        EXPECT_FALSE(test::mapped(test::program_folder() + "/" + name));
    }
}

TEST_F(LoadErrors, AModuleNameTakenByAnotherFileIsRefused) {
    const HINSTANCE sample = LoadLibrary("SAMPLE.DLL");
    ASSERT_GE(sample, 32);
    // TAKEN.DLL is a different file whose module name is SAMPLE, so it clashes with the module
    // already loaded.
    EXPECT_EQ(LoadLibrary("TAKEN.DLL"), 11) << "TAKEN.DLL also calls itself SAMPLE";
    EXPECT_FALSE(test::mapped(test::program_folder() + "/TAKEN.DLL"));
    // The refused load must not count as a use of the module that holds the name.
    EXPECT_EQ(GetModuleUsage(sample), 1);
    FreeLibrary(sample);

    const HINSTANCE taken = LoadLibrary("TAKEN.DLL");
    // With SAMPLE unloaded the name is free, and the new module is registered under it.
    EXPECT_GE(taken, 32) << "free once SAMPLE.DLL has gone";
    EXPECT_EQ(GetModuleHandle("SAMPLE"), taken);
    FreeLibrary(taken);
}

}  // namespace
