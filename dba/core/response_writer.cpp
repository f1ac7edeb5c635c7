/*
 * Builds an exchange-format response in a temporary file. Records pass through a 64 KiB buffer
 * written with the pwrite primitive at tracked file offsets, so that a header's next field can be
 * patched later, in the buffer or on disk. open_record, append_data and close_record stream a
 * record of unknown size. reset() falls back to just RecVersion. commit() adds RecEnd, truncates,
 * closes and renames over the reserved name. The first failure turns every later write into a
 * no-op.
 */
#include "core/response_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kyx/host_calls.h"

namespace dba {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// This caps the file at 2^31-1 bytes, so every offset fits the 32-bit next field.
constexpr std::uint64_t kMaxFileSize = 0x7FFFFFFF;

// Takes a value; appends it little-endian to out.
template <typename T>
void put_le(std::vector<unsigned char>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back((value >> (8 * i)) & 0xFF);
}

}  // namespace

ResponseWriter::ResponseWriter(std::string final_path, PwriteFn write)
    : final_path_(std::move(final_path)), write_(std::move(write)) {
    if (!write_)
        write_ = [](int fd, const void* d, std::size_t n, off_t o) {
            return HostPwrite(fd, d, n, o);
        };
    buffer_.reserve(kBufferSize);
    // The temporary file sits beside the final name, so the rename in commit() stays within one
    // file system.
    temp_path_ = final_path_ + ".partXXXXXX";
    fd_ = ::mkstemp(temp_path_.data());
    if (fd_ < 0) {
        fail("cannot create " + temp_path_, errno);
        temp_path_.clear();
        return;
    }
    ::fchmod(fd_, S_IRUSR | S_IWUSR);
    ::flock(fd_, LOCK_SH);  // held while written: not a leftover of a DBA that has gone
    // RecVersion fills bytes 0 to 7: a 6-byte header with next = 8, then the 2-byte version.
    // reset() keeps exactly these bytes.
    const std::uint16_t version = EXCHANGE_VERSION;
    add_words(RecVersion, {version});
}

ResponseWriter::~ResponseWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
}

void ResponseWriter::fail(const std::string& what, int err) {
    if (!error_.empty()) return;
    error_ = what + ": " + std::strerror(err);
}

void ResponseWriter::flush() {
    std::size_t done = 0;
    // Short writes are resumed at buffer_start_ + done. A write of 0 bytes counts as a full disk.
    while (ok() && done < buffer_.size()) {
        ssize_t n = write_(fd_, buffer_.data() + done, buffer_.size() - done,
                           static_cast<off_t>(buffer_start_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail("cannot write the response", n < 0 ? errno : ENOSPC);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Even after a failure the buffer is dropped and buffer_start_ advanced, so offsets keep
    // matching the file's layout.
    buffer_start_ += buffer_.size();
    buffer_.clear();
}

void ResponseWriter::put(const void* data, std::size_t size) {
    if (!ok()) return;
    auto bytes = static_cast<const unsigned char*>(data);
    // The whole append is checked against the cap before any of it is buffered.
    if (buffer_start_ + buffer_.size() + size > kMaxFileSize) {
        fail("cannot write the response", EFBIG);
        return;
    }
    while (size > 0 && ok()) {
        std::size_t room = kBufferSize - buffer_.size();
        std::size_t n = size < room ? size : room;
        buffer_.insert(buffer_.end(), bytes, bytes + n);
        bytes += n;
        size -= n;
        if (buffer_.size() == kBufferSize) flush();
    }
}

void ResponseWriter::put_header(RecordType type, std::uint32_t next) {
    std::vector<unsigned char> header;
    put_le(header, static_cast<std::uint16_t>(type));
    put_le(header, next);
    put(header.data(), header.size());
}

void ResponseWriter::patch(std::uint64_t offset, std::uint32_t value) {
    if (!ok()) return;
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = (value >> (8 * i)) & 0xFF;
    for (int i = 0; i < 4; ++i) {
        std::uint64_t at = offset + i;
        // Each byte is placed separately because the field may straddle a flush. For example, a
        // header at 65532 has its field at 65534 to 65537: with buffer_start_ at 65536, the first
        // two bytes are rewritten in the file and the last two in the buffer.
        if (at >= buffer_start_) {
            buffer_[at - buffer_start_] = bytes[i];
        } else if (write_(fd_, &bytes[i], 1, static_cast<off_t>(at)) != 1) {
            fail("cannot write the response", errno ? errno : ENOSPC);
            return;
        }
    }
}

void ResponseWriter::add_record(RecordType type, const void* data, std::size_t size) {
    std::uint64_t here = buffer_start_ + buffer_.size();
    // For example, at offset 8 a text "ab" with its NUL is 3 bytes, so next = 8 + 6 + 3 = 17, the
    // offset of the following record.
    std::uint64_t next = here + RECORD_HEADER_SIZE + size;
    if (next > kMaxFileSize) {
        fail("cannot write the response", EFBIG);
        return;
    }
    // RecEnd carries next 0, as the reader of the exchange file requires.
    put_header(type, type == RecEnd ? 0 : static_cast<std::uint32_t>(next));
    if (size > 0) put(data, size);
}

void ResponseWriter::add_text_record(RecordType type, const std::string& text) {
    // The extra byte is the terminating NUL that c_str() guarantees.
    add_record(type, text.c_str(), text.size() + 1);
}

void ResponseWriter::add_words(RecordType type, const std::vector<std::uint16_t>& words) {
    std::vector<unsigned char> data;
    for (auto w : words)
        put_le(data, w);
    add_record(type, data.data(), data.size());
}

void ResponseWriter::add_dwords(RecordType type, const std::vector<std::uint32_t>& dwords) {
    std::vector<unsigned char> data;
    for (auto d : dwords)
        put_le(data, d);
    add_record(type, data.data(), data.size());
}

void ResponseWriter::open_record(RecordType type) {
    // The header's offset is taken before it is written, and next stays 0 until close_record()
    // fills it.
    open_header_ = static_cast<std::int64_t>(buffer_start_ + buffer_.size());
    put_header(type, 0);
}

void ResponseWriter::append_data(const void* data, std::size_t size) {
    put(data, size);
}

void ResponseWriter::close_record() {
    if (open_header_ < 0) return;
    // put() refuses to pass the cap, so the end offset fits in 32 bits.
    std::uint64_t next = buffer_start_ + buffer_.size();
    patch(static_cast<std::uint64_t>(open_header_) + 2, static_cast<std::uint32_t>(next));
    open_header_ = -1;
}

void ResponseWriter::reset() {
    if (fd_ < 0) return;
    open_header_ = -1;
    error_.clear();
    // Clearing error_ lets an error answer be written after a failed write. If bytes past the 8
    // kept ones were already flushed, buffer_start_ moves back so later writes overwrite them.
    const std::uint64_t keep = RECORD_HEADER_SIZE + 2;
    if (buffer_start_ <= keep) {
        buffer_.resize(keep - buffer_start_);
    } else {
        buffer_.clear();
        buffer_start_ = keep;
    }
}

bool ResponseWriter::commit() {
    if (fd_ < 0) return false;
    if (record_open()) close_record();
    add_record(RecEnd, nullptr, 0);
    flush();
    // After the flush, buffer_start_ is the logical length. The truncate cuts off stale bytes left
    // past it by a reset().
    std::uint64_t size = buffer_start_;
    if (ok() && HostFtruncate(fd_, static_cast<off_t>(size)) != 0) {
        fail("cannot write the response", errno);
    }
    if (HostClose(fd_) != 0) fail("cannot write the response", errno);
    fd_ = -1;
    // The asker reserves the name with an empty file. Renaming over an
    // existing file makes the file system write the new data out at once, so
    // that empty file is removed first; a file with data in it is replaced by
    // the rename alone and stays as it was when the rename fails.
    struct stat reserved {};
    if (ok() && ::lstat(final_path_.c_str(), &reserved) == 0 && S_ISREG(reserved.st_mode) &&
        reserved.st_size == 0)
        ::unlink(final_path_.c_str());
    if (ok() && HostRename(temp_path_.c_str(), final_path_.c_str()) != 0) {
        fail("cannot name the response " + final_path_, errno);
    }
    committed_ = ok();
    // A failed commit leaves no file under either name.
    if (!committed_) ::unlink(temp_path_.c_str());
    return committed_;
}

}  // namespace dba
