/*
 * Reads the user's number, date and time conventions into one shared record and writes numbers
 * with its thousands separator. Until readLocaleSettings has run, that separator is empty and
 * digits come out ungrouped. Both formatters write through writeNumber into the same static
 * buffer, so a caller showing two numbers copies the first before asking for the second.
 */
#include "base/locale.h"

#include <platform/profile.h>

#include <charconv>

LocaleSettings localeSettings;
char numberText[NUMBER_TEXT_SIZE];

namespace {

constexpr LPCSTR INTL_SECTION = "INTL";

template <int size> void readText(LPCSTR key, LPCSTR defaultValue, char (&field)[size]) {
    GetProfileString(INTL_SECTION, key, defaultValue, field, size);
}

// The value with its separators, from out on in numberText.
void writeNumber(std::uint64_t value, char* out) {
    // The digits go through to_chars: wsprintf's %lu reads only 32 bits.
    char digits[20];
    // to_chars writes no terminator, so the length comes from its end pointer.
    char* digitsEnd = std::to_chars(digits, digits + sizeof digits, value).ptr;
    int digitCount = static_cast<int>(digitsEnd - digits);

    char separator = localeSettings.sThousand[0];
    // For 1234567, separators go in at i = 1 (6 digits left) and i = 4 (3 left), giving 1,234,567.
    // The test i > 0 keeps 123456 from starting with one.
    for (int i = 0; i < digitCount; ++i) {
        int digitsLeft = digitCount - i;
        if (separator != '\0' && i > 0 && digitsLeft % 3 == 0) *out++ = separator;
        *out++ = digits[i];
    }
    *out = '\0';
}

} // namespace

void readLocaleSettings() {
    readText("sThousand", ",", localeSettings.sThousand);
    localeSettings.iDate = static_cast<std::int16_t>(GetProfileInt(INTL_SECTION, "iDate", 0));
    localeSettings.iTime = static_cast<std::int16_t>(GetProfileInt(INTL_SECTION, "iTime", 0));
    readText("sDate", "/", localeSettings.sDate);
    readText("sTime", ":", localeSettings.sTime);
    readText("s1159", "AM", localeSettings.s1159);
    readText("s2359", "PM", localeSettings.s2359);
}

LPSTR formatNumber(std::uint64_t value) {
    writeNumber(value, numberText);
    return numberText;
}

LPSTR formatBytes(std::uint64_t value, bool lowerBound) {
    if (lowerBound) numberText[0] = '>';
    writeNumber(value, lowerBound ? numberText + 1 : numberText);
    return numberText;
}
