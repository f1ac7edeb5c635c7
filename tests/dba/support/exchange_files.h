#pragma once
// Helpers for DBA tests: temporary directories, request files as KY writes
// them, and a strict reader of response files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "dba_exchange.h"

namespace dba_test {

// A directory under the system's temporary directory, removed with its
// contents at the end of the test.
class TempDir {
public:
    TempDir() {
        // "db" and six random characters: a valid 8.3 name, so the folder's DOS
        // name (in atoms that name files below it) never changes when other
        // test folders appear beside it.
        std::string pattern = (std::filesystem::temp_directory_path() / "dbXXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Takes a file name; answers its path inside the directory.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Takes a value and a width in bytes; appends it little-endian.
inline void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Takes a record type and data; appends the record to a file image.
inline void append_record(std::string& file, std::uint16_t type, const std::string& data) {
    put_le(file, type, 2);
    put_le(file, type == RecEnd ? 0 : static_cast<std::uint32_t>(file.size() + 4 + data.size()), 4);
    file += data;
}

// Takes a login and a pad text (Windows-1252); answers the request file's bytes
// exactly as KY writes them.
inline std::string request_bytes(const std::string& user, const std::string& password,
                                 const std::string& text) {
    std::string file, version;
    put_le(version, EXCHANGE_VERSION, 2);
    append_record(file, RecVersion, version);
    append_record(file, RecUserId, user + '\0');
    append_record(file, RecPassword, password + '\0');
    append_record(file, RecText, text + '\0');
    append_record(file, RecEnd, "");
    return file;
}

// Takes a path and bytes; writes the file.
inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Takes a path; answers the file's bytes ("" when it is missing).
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool file_exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// One record of a response.
struct Record {
    std::uint16_t type = 0;
    std::string data;
};

// A response file as records, checked against the exchange format's rules.
struct Response {
    std::vector<Record> records;

    // Takes a type; answers the first record of that type, or null.
    const Record* find(std::uint16_t type) const {
        for (const auto& r : records) {
            if (r.type == type) return &r;
        }
        return nullptr;
    }
    // Takes a type and an index; answers that 16-bit (or 32-bit) word.
    std::uint32_t word(std::uint16_t type, int index, int bytes = 2) const {
        const Record* r = find(type);
        if (!r || r->data.size() < static_cast<std::size_t>((index + 1) * bytes)) return 0xDEAD;
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            value = (value << 8) | static_cast<unsigned char>(r->data[index * bytes + i]);
        }
        return value;
    }
    // Answers the error text without its NUL ("" when there is none).
    std::string error_text() const {
        const Record* r = find(RecErrorText);
        return r ? r->data.substr(0, r->data.find('\0')) : "";
    }
    // Answers the expected tokens.
    std::vector<std::string> expected() const {
        std::vector<std::string> tokens;
        const Record* r = find(RecExpected);
        if (!r) return tokens;
        std::size_t at = 0;
        while (at < r->data.size() && r->data[at] != '\0') {
            std::size_t end = r->data.find('\0', at);
            tokens.push_back(r->data.substr(at, end - at));
            at = end + 1;
        }
        return tokens;
    }
};

// Takes a response file's bytes; answers its records, or throws when the
// file breaks a rule: RecVersion 1 at offset 0, every next leading to the
// following header, RecEnd (next 0) last and ending the file.
inline Response parse_response(const std::string& bytes) {
    Response response;
    std::size_t at = 0;
    auto u = [&](std::size_t pos, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[pos + i]);
        return v;
    };
    for (;;) {
        if (at + 6 > bytes.size()) throw std::runtime_error("truncated header");
        Record r;
        r.type = static_cast<std::uint16_t>(u(at, 2));
        std::uint32_t next = u(at + 2, 4);
        if (r.type == RecEnd) {
            if (next != 0 || at + 6 != bytes.size()) throw std::runtime_error("bad RecEnd");
            response.records.push_back(r);
            break;
        }
        if (next < at + 6 || next > bytes.size()) throw std::runtime_error("bad next");
        r.data = bytes.substr(at + 6, next - at - 6);
        response.records.push_back(r);
        at = next;
    }
    if (response.records.front().type != RecVersion ||
        response.records.front().data != std::string("\1\0", 2)) {
        throw std::runtime_error("no RecVersion 1 first");
    }
    return response;
}

// Takes the data of RecText; answers the decoded text up to its NUL the way
// KY decodes it (ESC and a 16-bit count stand for that many spaces).
inline std::string decode_text(const std::string& data) {
    std::string out;
    for (std::size_t i = 0; i < data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == 0) return out;
        if (c == 0x1B && i + 2 < data.size()) {
            std::size_t n = static_cast<unsigned char>(data[i + 1]) +
                            256 * static_cast<unsigned char>(data[i + 2]);
            out.append(n, ' ');
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    throw std::runtime_error("text without NUL");
}

}  // namespace dba_test
