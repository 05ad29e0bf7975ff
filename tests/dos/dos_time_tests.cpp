/*
 * Checks the conversion between time_t and the packed DOS date and time words, in both directions.
 * Expected words come from the date and time helpers here and expected instants from mktime, so
 * both sides follow the local time zone, which ScopedTimeZone replaces where a test needs a known
 * one.
 */
#include "dos/dos_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

using dosname::fromDosDateTime;

WORD dosDate(std::time_t time) {
    return dosname::dosDateTime(time).date;
}
WORD dosTime(std::time_t time) {
    return dosname::dosDateTime(time).time;
}

// Takes calendar values as people write them; struct tm counts years from 1900 and months from 0.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // -1 lets mktime find out whether daylight saving time applies; a fixed 0 could shift summer
    // times by an hour.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

// Seven bits of years since 1980, four of month, five of day: 2024-06-15 is 44 << 9 | 6 << 5 | 15,
// or 0x58CF.
constexpr WORD date(int year, int month, int day) {
    return static_cast<WORD>((year - 1980) << 9 | month << 5 | day);
}
// Five bits of hour, six of minute, five of seconds halved: 12:34:56 is 12 << 11 | 34 << 5 | 28,
// or 0x645C.
constexpr WORD time(int hour, int minute, int second) {
    return static_cast<WORD>(hour << 11 | minute << 5 | second / 2);
}

// Sets the time zone for one test and puts the old one back.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        // Copies the old value, since setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            // An unset TZ means the system's zone, which an empty value would not restore.
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> old_;
};

TEST(DosTime, PacksLocalTimeWithTwoSecondResolution) {
    std::time_t noon = localTime(2024, 6, 15, 12, 34, 56);
    EXPECT_EQ(dosDate(noon), date(2024, 6, 15));
    EXPECT_EQ(dosTime(noon), time(12, 34, 56));
    EXPECT_EQ(dosTime(noon + 1), time(12, 34, 56)); // odd seconds are truncated
    EXPECT_EQ(dosTime(noon + 2), time(12, 34, 58));
    EXPECT_EQ(fromDosDateTime(dosDate(noon + 1), dosTime(noon + 1)), noon);

    for (std::time_t t : {localTime(1980, 1, 1, 0, 0, 0), localTime(1999, 12, 31, 23, 59, 58),
                          localTime(2000, 2, 29, 1, 2, 4), localTime(2107, 12, 31, 23, 59, 58)}) {
        EXPECT_EQ(fromDosDateTime(dosDate(t), dosTime(t)), t) << t;
    }
}

TEST(DosTime, IsInLocalTime) {
    std::time_t instant = 1718454896; // 2024-06-15 12:34:56 UTC
    {
        ScopedTimeZone utc("UTC0");
        EXPECT_EQ(dosTime(instant), time(12, 34, 56));
        EXPECT_EQ(dosDate(instant), date(2024, 6, 15));
    }
    {
        // POSIX zone strings count westward, so -13 lies 13 hours ahead of UTC and 12:34:56
        // becomes 01:34:56 on the next day.
        ScopedTimeZone east("XYZ-13");
        EXPECT_EQ(dosTime(instant), time(1, 34, 56));
        EXPECT_EQ(dosDate(instant), date(2024, 6, 16));
        EXPECT_EQ(fromDosDateTime(date(2024, 6, 16), time(1, 34, 56)), instant);
    }
}

TEST(DosTime, ClampsToTheRangeOfTheWords) {
    const WORD firstDate = date(1980, 1, 1);
    const WORD lastDate = date(2107, 12, 31);
    const WORD lastTime = time(23, 59, 58);
    for (std::time_t early : {std::time_t{0}, localTime(1979, 12, 31, 23, 59, 59),
                              std::numeric_limits<std::time_t>::min()}) {
        EXPECT_EQ(dosDate(early), firstDate) << early;
        EXPECT_EQ(dosTime(early), 0) << early;
    }
    for (std::time_t late : {localTime(2107, 12, 31, 23, 59, 59), localTime(2108, 1, 1, 0, 0, 0),
                             std::numeric_limits<std::time_t>::max()}) {
        EXPECT_EQ(dosDate(late), lastDate) << late;
        EXPECT_EQ(dosTime(late), lastTime) << late;
    }
}

TEST(DosTime, ReadsFieldsOutOfRangeAsTheNearestValidOnes) {
    EXPECT_EQ(fromDosDateTime(0, 0), localTime(1980, 1, 1, 0, 0, 0));
    // Month 15 becomes 12, and the time bits 31:63:62 become 23:59:58.
    EXPECT_EQ(fromDosDateTime(static_cast<WORD>(10 << 9 | 15 << 5 | 31), 0xFFFF),
              localTime(1990, 12, 31, 23, 59, 58));
    // Day 31 is valid for the field, so it is not cut to the month's length: the three days past
    // 28 February carry into March.
    EXPECT_EQ(fromDosDateTime(date(2023, 2, 31), 0), localTime(2023, 3, 3, 0, 0, 0));
}

} // namespace
