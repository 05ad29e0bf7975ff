/*
 * Turns a found name and its DOS attribute byte into one attribute word, then tests such a word
 * against the masks of the include filter. includedByFilter reads the executable bit that
 * entryAttributes sets, so the word must be built before it is filtered. Both work on their
 * arguments alone.
 */
#include "dirwin/entry_filter.h"

#include "base/app_settings.h"
#include "base/entry_table.h"

#include <platform/dos.h>

#include <cstring>

namespace {

// Whether word is one of the blank-separated words of list.
bool isListedWord(LPCSTR word, LPCSTR list) {
    std::size_t length = std::strlen(word);
    // An empty word would otherwise match the empty stretch between two adjacent blanks of the
    // list.
    if (length == 0) return false;
    for (LPCSTR start = list; *start != '\0';) {
        LPCSTR end = std::strchr(start, ' ');
        std::size_t wordLength =
            end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
        // The comparison is by case, and the equal lengths keep "CO" from matching "COM".
        if (wordLength == length && std::memcmp(start, word, length) == 0) return true;
        if (end == nullptr) break;
        start = end + 1;
    }
    return false;
}

} // namespace

WORD entryAttributes(LPCSTR name, BYTE dosAttributes, LPCSTR programExtensions) {
    // Widened with its sign, as the record has always stored it: bit 7 fills the high byte.
    // Only the low byte is tested.
    WORD attributes = dosAttributes;
    if ((dosAttributes & 0x80) != 0) attributes |= 0xFF00;
    LPCSTR dot = std::strchr(name, '.');
    if (dot != nullptr && isListedWord(dot + 1, programExtensions)) attributes |= ATTR_EXECUTABLE;
    return attributes;
}

BOOL includedByFilter(WORD attributes, WORD typeMask, WORD attrMask) {
    // Directory is tested first, so a directory named "TOOLS.EXE" counts as a directory.
    WORD type = (attributes & DOS_ATTR_DIRECTORY) != 0 ? INCLUDE_DIRECTORIES
                : (attributes & ATTR_EXECUTABLE) != 0  ? INCLUDE_EXECUTABLES
                                                       : INCLUDE_FILES;
    if ((typeMask & type) == 0) return FALSE;

    bool readOnly = (attributes & DOS_ATTR_READONLY) != 0;
    bool hidden = (attributes & (DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM)) != 0;
    bool archive = (attributes & DOS_ATTR_ARCHIVE) != 0;
    bool normal = !readOnly && !hidden;
    // One matching class is enough: a file with only the archive bit is normal as well and passes
    // under either mask bit.
    return (readOnly && (attrMask & INCLUDE_READ_ONLY) != 0) ||
                   (hidden && (attrMask & INCLUDE_HIDDEN) != 0) ||
                   (archive && (attrMask & INCLUDE_ARCHIVE) != 0) ||
                   (normal && (attrMask & INCLUDE_NORMAL) != 0)
               ? TRUE
               : FALSE;
}
