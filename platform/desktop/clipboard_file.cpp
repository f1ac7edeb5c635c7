#include "platform/desktop/clipboard_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/io/system_calls.h"

namespace desktop {

namespace {

constexpr char kMagic[] = "KYCLIP ";
constexpr std::size_t kMaxSize = 64u * 1024u * 1024u;  // far beyond any global block
constexpr std::size_t kHeadSize = 32;                  // holds "KYCLIP <sequence>\n"

// A file's first `limit` bytes (all of it by default), not followed through a
// link; nullopt when it cannot be read.
std::optional<std::string> read_all(const std::string& path, std::size_t limit = kMaxSize + 1) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string data;
    char buffer[65536];
    while (data.size() < limit) {
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - data.size()));
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        if (data.size() > kMaxSize) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return data;
}

// Reads one "<number> <number>\n"-style header field at `pos`; answers false
// when none is there.
bool read_number(const std::string& data, std::size_t& pos, char end, std::uint64_t& value) {
    std::size_t stop = data.find(end, pos);
    if (stop == std::string::npos || stop == pos || stop - pos > 20) return false;
    value = 0;
    for (std::size_t i = pos; i < stop; ++i) {
        if (data[i] < '0' || data[i] > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(data[i] - '0');
    }
    pos = stop + 1;
    return true;
}

// The sequence number at the head of `data`, or nullopt when it has none.
std::optional<std::uint64_t> sequence_of(const std::string& data, std::size_t& pos) {
    if (data.compare(0, sizeof kMagic - 1, kMagic) != 0) return std::nullopt;
    pos = sizeof kMagic - 1;
    std::uint64_t sequence = 0;
    if (!read_number(data, pos, '\n', sequence)) return std::nullopt;
    return sequence;
}

// Writes all of `data` to `fd` (through the file layer's system calls).
bool write_all(int fd, const std::string& data) {
    return kernel::write_fully(fd, data.data(), data.size()) == data.size();
}

}  // namespace

ClipboardFile::ClipboardFile(std::string folder) : folder_(std::move(folder)) {}

bool ClipboardFile::write(const Contents& contents) {
    const std::string lock_path = folder_ + "/clipboard.lock";
    int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return false;
    ::flock(lock, LOCK_EX);

    // A new file starts from the clock, so that it is news even to a program
    // that read an earlier file of the same name.
    std::uint64_t sequence =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count());
    if (auto current = read_all(path(), kHeadSize)) {
        std::size_t pos = 0;
        if (auto s = sequence_of(*current, pos)) sequence = *s + 1;
    }
    std::string data = kMagic + std::to_string(sequence) + "\n";
    for (const auto& [format, bytes] : contents) {
        data += std::to_string(format) + " " + std::to_string(bytes.size()) + "\n";
        data += bytes;
    }

    const std::string temporary = folder_ + "/clipboard.new";
    bool ok = false;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ok = write_all(fd, data);
        ok = kernel::system_calls().close(fd) == 0 && ok;
        ok = ok && kernel::system_calls().rename(temporary.c_str(), path().c_str()) == 0;
        if (!ok) ::unlink(temporary.c_str());
    }
    if (ok) seen_ = sequence;
    ::close(lock);
    return ok;
}

std::optional<ClipboardFile::Contents> ClipboardFile::read_if_newer() {
    // The head alone tells whether anything is new.
    auto head = read_all(path(), kHeadSize);
    std::size_t head_pos = 0;
    auto head_sequence = head ? sequence_of(*head, head_pos) : std::nullopt;
    if (!head_sequence || *head_sequence == seen_) return std::nullopt;
    auto data = read_all(path());
    if (!data) return std::nullopt;
    std::size_t pos = 0;
    auto sequence = sequence_of(*data, pos);
    if (!sequence || *sequence == seen_) return std::nullopt;
    Contents contents;
    while (pos < data->size()) {
        std::uint64_t format = 0, size = 0;
        if (!read_number(*data, pos, ' ', format) || !read_number(*data, pos, '\n', size) ||
            format == 0 || format > 0xFFFF || size > data->size() - pos) {
            return std::nullopt;
        }
        contents.emplace_back(static_cast<std::uint16_t>(format), data->substr(pos, size));
        pos += size;
    }
    seen_ = *sequence;
    return contents;
}

void ClipboardFile::remove_files(const std::string& folder) {
    for (const char* name : {"/clipboard", "/clipboard.new", "/clipboard.lock"})
        ::unlink((folder + name).c_str());
}

}  // namespace desktop
