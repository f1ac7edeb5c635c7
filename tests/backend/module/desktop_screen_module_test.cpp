// The desktop screen's module is mapped only by a program that chooses the
// desktop screen, and is found beside the backend library wherever that is;
// a backend without its module says so and ends the program with status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;  // standard output and error
};

// Runs screen_choice with the environment entries `env` (NAME=VALUE ...).
ProgramRun run_screen_choice(const std::string& env) {
    std::string command = "env KY_TEST= SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " " +
                          SCREEN_CHOICE + " 2>&1";
    ProgramRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p))
        r.out += buffer;
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A folder holding copies of the backend library and, when asked, its module,
// as an installed platform's folder would.
class InstalledFolder {
public:
    explicit InstalledFolder(bool with_module) {
        path_ = fs::temp_directory_path() / ("ky-backend-" + std::to_string(getpid()));
        fs::create_directories(path_);
        fs::copy_file(BACKEND_LIBRARY, path_ / fs::path(BACKEND_LIBRARY).filename(),
                      fs::copy_options::overwrite_existing);
        if (with_module)
            fs::copy_file(DESKTOP_SCREEN_MODULE, path_ / fs::path(DESKTOP_SCREEN_MODULE).filename(),
                          fs::copy_options::overwrite_existing);
    }
    ~InstalledFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

TEST(DesktopScreenModule, HeadlessProgramMapsNoneOfIt) {
    ProgramRun r = run_screen_choice("KY_SCREEN_BACKEND=headless");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "headless\n");
}

TEST(DesktopScreenModule, ChosenDesktopScreenComesFromTheModuleBesideTheBackend) {
    ProgramRun r = run_screen_choice("KY_SCREEN_BACKEND=sdl");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "desktop\n")) << r.out;
    EXPECT_TRUE(has(r.out, "libSDL2")) << r.out;
    EXPECT_TRUE(has(r.out, std::string(DESKTOP_SCREEN_MODULE) + "\n")) << r.out;
}

TEST(DesktopScreenModule, InstalledElsewhereTheModuleIsFoundBesideThatBackend) {
    InstalledFolder folder(true);
    ProgramRun r = run_screen_choice("KY_SCREEN_BACKEND=sdl LD_LIBRARY_PATH=" + folder.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "desktop\n")) << r.out;
    EXPECT_TRUE(
        has(r.out, folder.path() + "/" + fs::path(DESKTOP_SCREEN_MODULE).filename().string()))
        << r.out;
}

TEST(DesktopScreenModule, MissingModuleIsNamedAndEndsTheProgram) {
    InstalledFolder folder(false);
    ProgramRun r = run_screen_choice("KY_SCREEN_BACKEND=sdl LD_LIBRARY_PATH=" + folder.path());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out, "the desktop screen cannot be used")) << r.out;
    EXPECT_TRUE(
        has(r.out, folder.path() + "/" + fs::path(DESKTOP_SCREEN_MODULE).filename().string()))
        << r.out;
    EXPECT_FALSE(has(r.out, "desktop\n")) << r.out;
    // Headless, the same installation works.
    EXPECT_EQ(run_screen_choice("KY_SCREEN_BACKEND=headless LD_LIBRARY_PATH=" + folder.path()).out,
              "headless\n");
}

}  // namespace
