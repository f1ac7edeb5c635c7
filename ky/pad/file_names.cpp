/*
 * Path handling done on strings alone. FullPath resolves a typed name against the current drive
 * and directory reported by the DOS calls. SplitPath and MakePath take a path apart and join it
 * again, and the 8.3 and wildcard tests build on SplitPath. Failures travel through the shared
 * file error number set with SetFileErrno, which FullPath clears on entry.
 */
#include "pad/file_names.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Records the error number and answers FALSE, so each failing branch of FullPath is a single
// return.
BOOL fail(int number) {
    SetFileErrno(number);
    return FALSE;
}

// Copies at most `limit` characters of `part` and a terminator to `out` (when not NULL).
void put_part(LPSTR out, std::string_view part, std::size_t limit) {
    if (out == nullptr) return;
    // substr with a limit past the end keeps the whole part, so short parts are copied unchanged.
    part = part.substr(0, limit);
    // An empty part may have no data at all: a null pointer is no source for memcpy.
    if (!part.empty()) std::memcpy(out, part.data(), part.size());
    out[part.size()] = '\0';
}

}  // namespace

BOOL FullPath(LPSTR result, LPCSTR name, int size) {
    SetFileErrno(0);
    if (result == nullptr || size <= 0) return fail(ERANGE);
    std::string_view rest = name ? name : "";
    char current[PATH_BUFFER_SIZE];
    std::string out;
    // out is built in the "C:\" form, with the root's backslash at index 2. Three is the length of
    // a bare root: ".." must stop there, and no separator is added before a component at that
    // length.
    const std::size_t root_length = 3;  // "C:\"
    if (rest.empty()) {
        if (!DosGetCurrentDirectory(0, current, sizeof current)) return fail(EACCES);
        out = current;
    } else {
        // Drive 0 asks for the current drive; otherwise 1 is A, so "d:" gives upper 'D' - 'A' + 1
        // = 4.
        int drive = 0;  // the current drive
        std::string letter;
        if (rest.size() >= 2 && rest[1] == ':' && is_letter(rest[0])) {
            drive = upper(rest[0]) - 'A' + 1;
            letter = rest.substr(0, 2);
            rest.remove_prefix(2);
        } else {
            // DosGetCurrentDrive numbers drives from 1, so 3 gives "C:". The letter is used only
            // when the rest is rooted.
            letter = {static_cast<char>('A' + DosGetCurrentDrive() - 1), ':'};
        }
        if (!rest.empty() && is_separator(rest.front())) {
            out = letter + "\\";
        } else {
            if (!DosGetCurrentDirectory(drive, current, sizeof current)) return fail(EACCES);
            out = current;
        }
        while (!rest.empty()) {
            std::size_t end = 0;
            while (end < rest.size() && !is_separator(rest[end]))
                ++end;
            const std::string_view component = rest.substr(0, end);
            // Skips the separator as well, unless the component ran to the end of the name.
            rest.remove_prefix(end < rest.size() ? end + 1 : end);
            if (component.empty() || component == ".") continue;
            if (component == "..") {
                if (out.size() <= root_length) return fail(ERANGE);
                out.erase(out.find_last_of('\\'));
                // Example: from "C:\A", ".." erases from the last '\', leaving "C:", and the
                // root's '\' is put back to give "C:\".
                if (out.size() < root_length) out += '\\';
                continue;
            }
            // Only a bare root already ends in '\'. So "C:\" plus X gives "C:\X", and "C:\X" plus
            // Y gives "C:\X\Y".
            if (out.size() > root_length) out += '\\';
            out += component;
        }
    }
    // size counts the terminator, so a 3-character result needs a size of 4.
    if (out.size() + 1 > static_cast<std::size_t>(size)) return fail(ERANGE);
    std::memcpy(result, out.c_str(), out.size() + 1);
    return TRUE;
}

void SplitPath(LPCSTR path, LPSTR drive, LPSTR directory, LPSTR name, LPSTR extension) {
    std::string_view rest = path ? path : "";
    std::string_view drive_part;
    // Unlike FullPath, no letter is required here: any colon in second place makes the first two
    // characters the drive.
    if (rest.size() >= 2 && rest[1] == ':') {
        drive_part = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    const auto last_separator = rest.find_last_of("\\/");
    std::string_view directory_part;
    if (last_separator != std::string_view::npos) {
        directory_part = rest.substr(0, last_separator + 1);
        rest.remove_prefix(last_separator + 1);
    }
    // The period is searched for only after the last separator, so a period in a directory name
    // never starts an extension. "a.b.c" gives the name "a.b" and the extension ".c".
    const auto period = rest.rfind('.');
    // With no period, substr(0, npos) keeps the whole rest as the name.
    const std::string_view name_part = rest.substr(0, period);
    const std::string_view extension_part =
        period == std::string_view::npos ? std::string_view{} : rest.substr(period);
    put_part(drive, drive_part, PATH_DRIVE_SIZE - 1);
    put_part(directory, directory_part, PATH_PART_SIZE - 1);
    put_part(name, name_part, PATH_PART_SIZE - 1);
    put_part(extension, extension_part, PATH_PART_SIZE - 1);
}

void MakePath(LPSTR result, LPCSTR drive, LPCSTR directory, LPCSTR name, LPCSTR extension) {
    if (result == nullptr) return;
    std::string out;
    if (drive && *drive) {
        // Only the first character of drive is used, so "C:" and "C" both give "C:".
        out += drive[0];
        out += ':';
    }
    if (directory && *directory) {
        out += directory;
        // back() is safe here because the non-empty directory has just been appended.
        if (!is_separator(out.back())) out += '\\';
    }
    if (name) out += name;
    if (extension && *extension) {
        if (extension[0] != '.') out += '.';
        out += extension;
    }
    put_part(result, out, PATH_BUFFER_SIZE - 1);
}

BOOL IsValidFileName(LPCSTR path) {
    char name[PATH_PART_SIZE];
    char extension[PATH_PART_SIZE];
    SplitPath(path, nullptr, nullptr, name, extension);
    // Example: "README.TXT" passes with lengths 6 and 4, while "A.HTML" fails with an extension of
    // 5.
    return std::strlen(name) <= 8 && std::strlen(extension) <= 4;
}

BOOL HasWildcard(LPCSTR name) {
    return name != nullptr && std::strpbrk(name, "*?") != nullptr;
}
