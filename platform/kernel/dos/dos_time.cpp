/*
 * Packs a time_t into the DOS date and time words using its local calendar fields from
 * localtime_r, keeping seconds at two-second resolution.
 */
#include "platform/kernel/dos/dos_time.h"

namespace kernel {

std::uint16_t dos_date(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // (1 << 5) | 1 is month 1, day 1, year offset 0, which is 1 January 1980.
    if (tm.tm_year < 80) return static_cast<std::uint16_t>((1 << 5) | 1);
    return static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) |
                                      tm.tm_mday);
}

std::uint16_t dos_time(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

}  // namespace kernel
