#pragma once
#include <cstdint>

namespace dba {

// Record types of the exchange file: every record is a 6-byte header (type as a
// 16-bit and next as a 32-bit little-endian value) followed by its data.
enum class RecordType : std::uint16_t {
    ErrorText = 0,
    Expected = 1,
    ErrorSource = 3,
    ErrorLine = 4,
    Counts = 5,
    End = 6,
    Text = 7,
    Elapsed = 8,
    ErrorSpan = 9,
    UserId = 10,
    Password = 11,
    Version = 12,
};

// The only exchange format version there is.
inline constexpr std::uint16_t kExchangeVersion = 1;

// Size of a record header in bytes.
inline constexpr std::uint32_t kRecordHeaderSize = 6;

}  // namespace dba
