// The user's international settings (WIN.INI [intl]) and the number text with thousands
// separators that every header, size column and free-space line shows.
#pragma once

#include <platform/types.h>

#include <cstdint>

// Each field is named by its WIN.INI key.
struct LocaleSettings {
    char sThousand[2];  // only the first character is used
    std::int16_t iDate; // 1 day-month-year, 2 year-month-day, else month-day-year
    std::int16_t iTime; // 1 a 24-hour clock, else a 12-hour clock with a suffix
    char sDate[2];
    char sTime[2];
    char s1159[5]; // suffix of the hours 0 to 11
    char s2359[5]; // suffix of the hours 12 to 23
};

// Written by readLocaleSettings alone; all zero (empty texts) until its first call.
extern LocaleSettings localeSettings;

// Room for the largest 64-bit value, 18,446,744,073,709,551,615: 20 digits, six separators,
// the '>' of a lower bound and the terminator. Sizes are 64-bit because host files and trees
// pass 4 GiB.
constexpr int NUMBER_TEXT_SIZE = 28;
extern char numberText[NUMBER_TEXT_SIZE]; // written by formatNumber and formatBytes alone

// Reads the seven values from WIN.INI, section "INTL", with their defaults; a value longer
// than its field keeps its first characters. At start-up and on every WM_WININICHANGE.
void readLocaleSettings();

// The value in decimal with the first character of sThousand before every group of three
// digits from the right (none when sThousand is empty). The text lives in numberText and is
// overwritten by the next call.
LPSTR formatNumber(std::uint64_t value);
// A number of bytes as formatNumber writes it, after a '>' when it is a lower bound: a size
// that could not count everything. In numberText too.
LPSTR formatBytes(std::uint64_t value, bool lowerBound);
