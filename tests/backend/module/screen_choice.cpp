// Makes the program's screen as the environment chooses it and prints which
// kind it is, then each library of the screens that the process has mapped
// (SDL2 and the desktop screen's module), one path a line.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "platform/backend/headless_screen.h"
#include "platform/backend/screen.h"

int main() {
    backend::Screen& screen = backend::screen();
    std::printf("%s\n", dynamic_cast<backend::HeadlessScreen*>(&screen) ? "headless" : "desktop");
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> seen;
    for (std::string line; std::getline(maps, line);) {
        auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        if (path.find("libSDL2") != std::string::npos ||
            path.find("ky_backend_sdl") != std::string::npos) {
            if (seen.insert(path).second) std::printf("%s\n", path.c_str());
        }
    }
    return 0;
}
