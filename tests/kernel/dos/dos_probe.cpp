// A program of its own that shows which files the DOS names of a folder
// reach: for each name that the pattern matches, one line with the name and
// the first bytes of the file it opens.
#include <cstdio>
#include <string>
#include <vector>

#include "win/files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dos_probe C:\\FOLDER\\PATTERN\n", stderr);
        return 2;
    }
    std::string folder = argv[1];
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    std::vector<std::string> names;
    const int listed = DosListDirectory(
        argv[1], 0,
        [](const DOSDIRENTRY* entry, LPARAM out) {
            reinterpret_cast<std::vector<std::string>*>(out)->push_back(entry->szName);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&names));
    if (listed < 0) return 1;
    for (const std::string& name : names) {
        char text[33] = {};
        const HFILE file = _lopen((folder + name).c_str(), OF_READ);
        if (file != HFILE_ERROR) {
            _lread(file, text, sizeof text - 1);
            _lclose(file);
        }
        std::printf("%s %s\n", name.c_str(), text);
    }
    return 0;
}
