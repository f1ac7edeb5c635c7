#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/request.h"
#include "dba_exchange.h"
#include "kyx/temp_files.h"

namespace dba {
namespace {

constexpr std::uintmax_t kMaxRequestSize = 16u * 1024 * 1024;

// Takes a fixed reason; answers a failed read with it.
RequestReadResult failure(std::string reason) {
    RequestReadResult result;
    result.error = "The request is not valid: " + std::move(reason);
    return result;
}

// Takes a byte buffer and an offset with at least n bytes behind it; answers
// the little-endian value there.
std::uint32_t read_le(const std::vector<unsigned char>& bytes, std::size_t at, int n) {
    std::uint32_t value = 0;
    for (int i = n - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + i];
    return value;
}

// Takes a record's data; answers whether it is a text with one NUL, at its end,
// and puts the text (without the NUL) into out.
bool take_text(const std::vector<unsigned char>& bytes, std::size_t at, std::size_t size,
               std::string& out) {
    if (size == 0 || bytes[at + size - 1] != 0) return false;
    if (std::memchr(bytes.data() + at, 0, size - 1) != nullptr) return false;
    out.assign(reinterpret_cast<const char*>(bytes.data() + at), size - 1);
    return true;
}

}  // namespace

RequestReadResult read_request(const std::string& path) {
    // A FIFO or a device would make the read wait for ever: only a regular
    // file is opened, and without waiting on it.
    const int fd = OpenHostFileForReading(path.c_str(), FALSE);
    if (fd < 0) {
        return failure("cannot open " + path + " (" +
                       (errno == EACCES ? "not a regular file" : std::strerror(errno)) + ")");
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    bool read_error = false, too_large = false;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            read_error = n < 0;
            break;
        }
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxRequestSize) {
            too_large = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (read_error) return failure("cannot read " + path);
    if (too_large) return failure("the file is too large");

    static constexpr RecordType kOrder[] = {RecVersion, RecUserId, RecPassword, RecText, RecEnd};
    static constexpr const char* kNames[] = {"RecVersion", "RecUserId", "RecPassword", "RecText",
                                             "RecEnd"};
    RequestReadResult result;
    std::size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        std::string name = kNames[i];
        if (at + RECORD_HEADER_SIZE > bytes.size()) return failure("it ends before " + name);
        auto type = static_cast<RecordType>(read_le(bytes, at, 2));
        std::uint32_t next = read_le(bytes, at + 2, 4);
        if (type != kOrder[i]) {
            return failure("record " + std::to_string(i + 1) + " is not " + name);
        }
        std::size_t data = at + RECORD_HEADER_SIZE;
        if (type == RecEnd) {
            if (next != 0) return failure("RecEnd has a next offset");
            if (data != bytes.size()) return failure("bytes follow RecEnd");
            break;
        }
        if (next < data) return failure(name + " does not lead forward");
        if (next > bytes.size()) return failure(name + " is truncated");
        std::size_t size = next - data;
        bool good = true;
        switch (type) {
            case RecVersion:
                if (size != 2 || read_le(bytes, data, 2) != EXCHANGE_VERSION) {
                    return failure("the version is not 1");
                }
                break;
            case RecUserId:
                good = take_text(bytes, data, size, result.request.user);
                break;
            case RecPassword:
                good = take_text(bytes, data, size, result.request.password);
                break;
            default:
                good = take_text(bytes, data, size, result.request.text);
                break;
        }
        if (!good) return failure(name + " is not a text ended by one NUL");
        at = next;
    }
    result.ok = true;
    return result;
}

}  // namespace dba
