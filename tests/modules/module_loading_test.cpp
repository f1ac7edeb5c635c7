// Loading SAMPLE.DLL at run time: its exports by name and ordinal, its
// resources through its handle, the usage count, its file's DOS name, finding
// it by name and along the search, and its unloading.
#include <gtest/gtest.h>
#include <cstring>

#include "module_files.h"
#include "platform/kernel/dos/name_resolver.h"
#include "platform/kernel/module/module_registry.h"
#include "platform/kernel/task.h"
#include "windows.h"

namespace {

using SumProc = int (*)(int, int);

class ModuleLoading : public test::ModuleSandbox {};

// Ordinals 1 and 2 are SampleSum and SampleDlgProc, as the export table in sample.cpp gives them.
// Ordinal 3 is past that table and 0 is no ordinal, so both answer null.
TEST_F(ModuleLoading, ExportsByNameAndOrdinalAreTheModulesProcedures) {
    const HINSTANCE sample = LoadLibrary("SAMPLE.DLL");
    ASSERT_GE(sample, 32) << "error " << sample;
    const FARPROC by_name = GetProcAddress(sample, "SampleSum");
    ASSERT_NE(by_name, nullptr);
    EXPECT_EQ(GetProcAddress(sample, "SAMPLESUM"), by_name) << "names compare without case";
    EXPECT_EQ(GetProcAddress(sample, MAKEINTRESOURCE(1)), by_name);
    // Calling through the pointer shows that it is the procedure itself: 20 + 22 gives 42.
    EXPECT_EQ(reinterpret_cast<SumProc>(by_name)(20, 22), 42);
    EXPECT_EQ(GetProcAddress(sample, MAKEINTRESOURCE(2)), GetProcAddress(sample, "SampleDlgProc"));
    EXPECT_EQ(GetProcAddress(sample, MAKEINTRESOURCE(3)), nullptr);
    EXPECT_EQ(GetProcAddress(sample, MAKEINTRESOURCE(0)), nullptr);
    EXPECT_EQ(GetProcAddress(sample, "NoSuchProc"), nullptr);
    FreeLibrary(sample);
}

TEST_F(ModuleLoading, LoadingAgainCountsUsesAndTheLastFreeUnloads) {
    // Checking /proc/self/maps first also shows that the module was not already loaded.
    ASSERT_FALSE(test::mapped(sample_path()));
    const HINSTANCE first = LoadLibrary("SAMPLE.DLL");
    ASSERT_GE(first, 32);
    EXPECT_TRUE(test::mapped(sample_path()));
    EXPECT_EQ(GetModuleUsage(first), 1);
    // By another spelling of the same file: ".DLL" assumed, any case, by path.
    EXPECT_EQ(LoadLibrary("sample"), first);
    EXPECT_EQ(LoadLibrary(sample_path().c_str()), first);
    // One load plus the two other spellings make three uses.
    EXPECT_EQ(GetModuleUsage(first), 3);

    FreeLibrary(first);
    FreeLibrary(first);
    // Two frees take the count from three to one, and the module stays mapped and callable.
    EXPECT_EQ(GetModuleUsage(first), 1);
    EXPECT_TRUE(test::mapped(sample_path()));
    const FARPROC sum = GetProcAddress(first, "SampleSum");
    EXPECT_EQ(reinterpret_cast<SumProc>(sum)(1, 2), 3) << "still loaded";

    FreeLibrary(first);
    // The third free drops the count to zero, and the file is unmapped at once.
    EXPECT_FALSE(test::mapped(sample_path()));
    // The stale handle leads nowhere.
    EXPECT_EQ(GetModuleUsage(first), 0);
    EXPECT_EQ(GetProcAddress(first, "SampleSum"), nullptr);
    EXPECT_EQ(GetModuleHandle("SAMPLE"), 0);
    // The buffer starts non-empty so that the test sees GetModuleFileName write an empty string
    // even though it answers 0.
    char buffer[16] = "x";
    EXPECT_EQ(GetModuleFileName(first, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(first, 1, buffer, sizeof buffer), 0);
    FreeLibrary(first);  // nothing left to free: no harm

    // Loaded again, it works again.
    const HINSTANCE again = LoadLibrary("SAMPLE.DLL");
    ASSERT_GE(again, 32);
    // Reloading after a full unload gives a working module again: 2 + 2 gives 4.
    EXPECT_EQ(reinterpret_cast<SumProc>(GetProcAddress(again, "SampleSum"))(2, 2), 4);
    FreeLibrary(again);
    EXPECT_FALSE(test::mapped(sample_path()));
}

TEST_F(ModuleLoading, ABareNameOfALoadedModuleIsThatModuleWithoutASearch) {
    // Loads a copy by full path, then deletes the file so that any search for MOVED would fail.
    // The bare name must still resolve through the registered module.
    write_host("away/MOVED.DLL", sample_bytes());
    const HINSTANCE moved = LoadLibrary((home_ + "/away/MOVED.DLL").c_str());
    ASSERT_GE(moved, 32);
    std::filesystem::remove(home_ + "/away/MOVED.DLL");
    EXPECT_EQ(LoadLibrary("moved"), moved) << "not on the search, but loaded";
    EXPECT_EQ(GetModuleUsage(moved), 2);
    FreeLibrary(moved);
    FreeLibrary(moved);
    // With its last use gone, the module is unregistered, and the deleted file leaves the search
    // nothing to find.
    EXPECT_EQ(LoadLibrary("MOVED.DLL"), 2) << "gone with its last use";
}

TEST_F(ModuleLoading, ModuleHandleByNameAndFileNameInDos) {
    const HINSTANCE sample = LoadLibrary("SAMPLE.DLL");
    ASSERT_GE(sample, 32);
    EXPECT_EQ(GetModuleHandle("SAMPLE"), sample);
    EXPECT_EQ(GetModuleHandle("sample"), sample);
    // A file name with its .DLL extension finds the module just as the bare module name does.
    EXPECT_EQ(GetModuleHandle("SAMPLE.DLL"), sample) << "a file name stands for its module";
    EXPECT_EQ(GetModuleHandle("NOSUCH"), 0);

    char name[260];
    const int length = GetModuleFileName(sample, name, sizeof name);
    ASSERT_GT(length, 0);
    EXPECT_EQ(length, static_cast<int>(std::strlen(name)));
    // The answer is a DOS name with a drive letter, which resolve_dos_name turns back into the
    // host file for comparison with the system-folder SAMPLE.DLL.
    EXPECT_EQ(name[1], ':') << name;
    kernel::ResolvedPath resolved;
    ASSERT_EQ(kernel::resolve_dos_name(name, kernel::LastComponent::kMustExist, resolved), 0)
        << name;
    EXPECT_TRUE(std::filesystem::equivalent(resolved.host, sample_path())) << name;
    // The last 11 characters are the backslash and the 10 of SAMPLE.DLL.
    EXPECT_STREQ(name + length - 11, "\\SAMPLE.DLL");

    // Cut to the buffer, always ended.
    char small[5];
    // A 5-byte buffer holds 4 characters and the terminator, so the answer is 4. A size of 0 gives
    // 0.
    EXPECT_EQ(GetModuleFileName(sample, small, sizeof small), 4);
    EXPECT_EQ(std::string(small), std::string(name, 4));
    EXPECT_EQ(GetModuleFileName(sample, small, 0), 0);
    FreeLibrary(sample);
}

TEST_F(ModuleLoading, ResourcesAreFoundThroughTheModulesHandleAndDieWithIt) {
    const HINSTANCE sample = LoadLibrary("SAMPLE.DLL");
    ASSERT_GE(sample, 32);
    char text[32];
    // 17 is the length of "Hello from SAMPLE": 5 + 1 + 4 + 1 + 6.
    EXPECT_EQ(LoadString(sample, 1, text, sizeof text), 17);
    EXPECT_STREQ(text, "Hello from SAMPLE");
    const HRSRC dialog = FindResource(sample, "SAMPLEDLG", RT_DIALOG);
    ASSERT_NE(dialog, 0);
    EXPECT_GT(SizeofResource(sample, dialog), 0u);
    const HGLOBAL loaded = LoadResource(sample, dialog);
    ASSERT_NE(loaded, 0);

    FreeLibrary(sample);
    // Once the module is unloaded, the resource handle taken from it gives a size of 0 and loads
    // nothing.
    EXPECT_EQ(SizeofResource(sample, dialog), 0u);
    EXPECT_EQ(LoadResource(sample, dialog), 0);
    // The block loaded before is a copy: still readable until freed.
    EXPECT_NE(LockResource(loaded), nullptr);
    UnlockResource(loaded);
    EXPECT_FALSE(FreeResource(loaded));
}

TEST_F(ModuleLoading, BareNamesAreLookedForInTheSystemFolderThenTheCurrentFolderThenPath) {
    // A file of the same name in the current folder does not hide the
    // system folder's.
    write_host("SAMPLE.DLL", "not a module");
    const HINSTANCE sample = LoadLibrary("SAMPLE.DLL");
    EXPECT_GE(sample, 32);
    FreeLibrary(sample);

    const std::string bytes = sample_bytes();
    ASSERT_FALSE(bytes.empty());
    write_host("here.dll", bytes);  // the host spelling in small letters
    const HINSTANCE here = LoadLibrary("HERE");
    EXPECT_GE(here, 32) << "from the current folder";
    char name[260];
    GetModuleFileName(here, name, sizeof name);
    // The DOS name comes back in capitals, although the host file is here.dll.
    EXPECT_STREQ(name, "C:\\HERE.DLL");
    FreeLibrary(here);

    write_host("bin/ONPATH.DLL", bytes);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The first entry does not exist, so the search must pass over a missing PATH folder.
    setenv("PATH", ("/nonexistent:" + home_ + "/bin").c_str(), 1);
    const HINSTANCE on_path = LoadLibrary("ONPATH.DLL");
    // PATH is restored right after the one load, so that no later load searches it.
    setenv("PATH", old_path.c_str(), 1);
    EXPECT_GE(on_path, 32) << "from PATH";
    FreeLibrary(on_path);

    write_host("sub/BYDOS.DLL", bytes);
    // A DOS path without an extension: .DLL is assumed, and C: is the sandbox home, so this names
    // sub/BYDOS.DLL.
    const HINSTANCE by_dos = LoadLibrary("C:\\SUB\\BYDOS");
    EXPECT_GE(by_dos, 32) << "a DOS name through the drives";
    FreeLibrary(by_dos);
    EXPECT_FALSE(test::mapped(home_ + "/sub/BYDOS.DLL"));
}

TEST_F(ModuleLoading, TheProgramsOwnModuleHasAHandleButCannotBeFreed) {
    kernel::Module& own = kernel::module_named("MODTEST");
    // Gives the program's own module an export at ordinal 5. The address of GetModuleUsage serves
    // only as a known pointer to compare against.
    own.add_export("OwnProc", reinterpret_cast<FARPROC>(&GetModuleUsage), 5);
    const HMODULE handle = GetModuleHandle("MODTEST");
    ASSERT_GE(handle, 32);
    EXPECT_EQ(GetModuleHandle("modtest"), handle);
    EXPECT_EQ(GetProcAddress(handle, MAKEINTRESOURCE(5)),
              reinterpret_cast<FARPROC>(&GetModuleUsage));
    EXPECT_EQ(GetModuleUsage(handle), 1);
    // Freeing the program's own module leaves it registered under the same handle.
    FreeLibrary(handle);
    EXPECT_EQ(GetModuleHandle("MODTEST"), handle);
    // An instance stands for its module (MAKELP(0, instance) of the period).
    kernel::Task task(kernel::ProgramLayout{"MODTEST", 16, 0x400, 0x400});
    // The instance, passed in integer-resource form, finds the same module handle, and
    // GetProcAddress also accepts the instance directly.
    EXPECT_EQ(GetModuleHandle(MAKEINTRESOURCE(task.instance())), handle);
    EXPECT_EQ(GetProcAddress(task.instance(), MAKEINTRESOURCE(5)),
              reinterpret_cast<FARPROC>(&GetModuleUsage));
    char name[260];
    ASSERT_GT(GetModuleFileName(task.instance(), name, sizeof name), 0) << "the program's own file";
    kernel::ResolvedPath resolved;
    ASSERT_EQ(kernel::resolve_dos_name(name, kernel::LastComponent::kMustExist, resolved), 0);
    // The program's own module file resolves back to the running test binary.
    EXPECT_TRUE(std::filesystem::equivalent(resolved.host, "/proc/self/exe"));
}

}  // namespace
