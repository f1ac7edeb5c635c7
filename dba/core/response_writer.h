#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dba_exchange.h"

namespace dba {

// The write primitive of a response file: pwrite's contract (fd, data, size,
// offset → bytes written, or -1 with errno set). Tests replace it to make the
// disk fill at a chosen point; by default it is the platform's system-call
// table's pwrite.
using PwriteFn = std::function<ssize_t(int, const void*, std::size_t, off_t)>;

// Writes one response file so that it is either complete or absent: the
// records go to a temporary file (mode 0600) beside the final name, which
// takes the final name only in commit(). The first record is always
// RecVersion 1 at offset 0 and commit() adds RecEnd last. Writes are buffered;
// the first failure is kept, every later write is skipped, and commit() then
// answers false and removes the temporary file.
class ResponseWriter {
public:
    // Takes the final path of the response and an optional write primitive
    // (default pwrite); creates the temporary file and writes RecVersion. On
    // failure ok() is false and error() tells why.
    explicit ResponseWriter(std::string final_path, PwriteFn write = {});
    // Removes the temporary file unless commit() succeeded.
    ~ResponseWriter();
    ResponseWriter(const ResponseWriter&) = delete;
    ResponseWriter& operator=(const ResponseWriter&) = delete;

    // Answers whether every write so far succeeded.
    bool ok() const { return error_.empty(); }
    // Answers the first failure as a text ("" while ok).
    const std::string& error() const { return error_; }

    // Appends one whole record of the given type and data (size bytes).
    void add_record(RecordType type, const void* data, std::size_t size);
    // Appends a record holding text and its terminating NUL.
    void add_text_record(RecordType type, const std::string& text);
    // Appends a record holding the given 16-bit values, little-endian.
    void add_words(RecordType type, const std::vector<std::uint16_t>& words);
    // Appends a record holding the given 32-bit values, little-endian.
    void add_dwords(RecordType type, const std::vector<std::uint32_t>& dwords);

    // Opens a record whose data is streamed with append_data(); its header's
    // next field is filled in by close_record(). Only one record is open at a
    // time, and no other record may be added while it is open.
    void open_record(RecordType type);
    // Appends size bytes to the open record.
    void append_data(const void* data, std::size_t size);
    // Closes the open record. Fails (error()) if the file would pass 2^31-1 bytes.
    void close_record();
    // Answers whether a record is open.
    bool record_open() const { return open_header_ >= 0; }

    // Drops every record after RecVersion (an open one too), so that an error
    // answer can replace a half-written result.
    void reset();

    // Adds RecEnd, flushes and renames the file into place (the rename makes
    // it appear whole to other processes; a response need not outlive a
    // crash, so it is not synced to the disk). Answers
    // true when the complete file stands under the final name; false (the
    // temporary file removed, error() set) otherwise.
    bool commit();

private:
    // Takes bytes; appends them through the buffer (nothing once failed).
    void put(const void* data, std::size_t size);
    // Takes a type and a next offset; appends a record header.
    void put_header(RecordType type, std::uint32_t next);
    // Writes the buffer at its file offset and empties it; a failure is kept.
    void flush();
    // Takes what failed and errno; keeps the first failure as error().
    void fail(const std::string& what, int err);
    // Takes a file offset and a value; overwrites the 32-bit value there,
    // in the buffer or, when already written, in the file.
    void patch(std::uint64_t offset, std::uint32_t value);

    std::string final_path_;
    std::string temp_path_;
    PwriteFn write_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
    std::vector<unsigned char> buffer_;
    std::uint64_t buffer_start_ = 0;  // file offset of buffer_[0]
    std::int64_t open_header_ = -1;   // offset of the open record's header
};

}  // namespace dba
