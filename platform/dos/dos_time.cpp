#include "dos/dos_time.h"

#include <algorithm>

namespace dosname {
namespace {

constexpr int FIRST_YEAR = 1980;
constexpr int LAST_YEAR = 2107;

} // namespace

DateTimeWords dosDateTime(std::time_t time) {
    std::tm local{};
    if (!localtime_r(&time, &local)) {
        // Only a time far beyond any year a tm holds fails; it lies past the last DOS date.
        local.tm_year = time < 0 ? 0 : LAST_YEAR + 1 - 1900;
    }
    int year = local.tm_year + 1900;
    if (year < FIRST_YEAR) return {(0 << 9) | (1 << 5) | 1, 0};
    if (year > LAST_YEAR) {
        return {(LAST_YEAR - FIRST_YEAR) << 9 | 12 << 5 | 31, 23 << 11 | 59 << 5 | 29};
    }
    // A leap second (tm_sec 60) would overflow the 5 bits of the seconds.
    int seconds = std::min(local.tm_sec, 59);
    auto date =
        static_cast<WORD>((year - FIRST_YEAR) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    auto timeWord = static_cast<WORD>(local.tm_hour << 11 | local.tm_min << 5 | seconds / 2);
    return {date, timeWord};
}

std::time_t fromDosDateTime(WORD date, WORD time) {
    std::tm local{};
    local.tm_year = FIRST_YEAR + (date >> 9) - 1900;
    local.tm_mon = std::clamp((date >> 5) & 0x0F, 1, 12) - 1;
    local.tm_mday = std::max(date & 0x1F, 1);
    local.tm_hour = std::min(time >> 11, 23);
    local.tm_min = std::min((time >> 5) & 0x3F, 59);
    local.tm_sec = std::min((time & 0x1F) * 2, 58);
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace dosname
