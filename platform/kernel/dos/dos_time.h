// File times in the packed DOS form.
#pragma once

#include <cstdint>
#include <ctime>

namespace kernel {

// The local date of `t` packed as DOS does: day in bits 0-4, month in bits
// 5-8, year minus 1980 in bits 9-15 (dates before 1980 give 1 January 1980).
std::uint16_t dos_date(std::time_t t);
// The local time of `t` packed as DOS does: seconds / 2 in bits 0-4, minute in
// bits 5-10, hour in bits 11-15.
std::uint16_t dos_time(std::time_t t);

}  // namespace kernel
