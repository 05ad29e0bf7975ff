// DOS date and time words from host times and back, in local time.
//
// Date: bits 15-9 year since 1980, 8-5 month, 4-0 day. Time: bits 15-11 hour, 10-5 minute,
// 4-0 seconds / 2. Odd seconds are truncated; times outside the words' range are clamped to
// 1980-01-01 00:00:00 and 2107-12-31 23:59:58.
#pragma once

#include "platform/types.h"

#include <ctime>

namespace dosname {

struct DateTimeWords {
    WORD date;
    WORD time;
};

// Both words of a host time, from one conversion to local time.
DateTimeWords dosDateTime(std::time_t time);

// The host time of a DOS date and time. Fields out of range (month 0 or 13, hour 24, ...)
// are clamped into range first; a day past the month's end runs into the next month.
std::time_t fromDosDateTime(WORD date, WORD time);

} // namespace dosname
