/*
 * Checks how a DOS path is split into a drive and components, and which paths are refused. Most
 * cases go through parseDosPath and back through formatDosPath, so a single canonical string
 * covers drive, order and components together. Names keep the case they were given; only the drive
 * letter is upper-cased.
 */
#include "dos/dos_path.h"

#include <gtest/gtest.h>

namespace {

using dosname::DosPath;
using dosname::formatDosPath;
using dosname::parseDosPath;

struct PathCase {
    std::string path;
    std::optional<std::string> canonical; // nullopt: the path is refused
    // Expected DosPath::wildcard; not looked at for refused paths.
    bool wildcard = false;
};

TEST(ParseDosPath, ResolvesDotsAndRefusesMalformedPaths) {
    const PathCase cases[] = {
        {"C:\\", "C:\\"},
        {"c:\\windows\\system", "C:\\windows\\system"},
        {"Z:\\A", "Z:\\A"},
        {"C:", "C:"},
        {"C:\\A\\..\\B", "C:\\B"},
        {"C:\\A\\B\\..", "C:\\A"},
        {"C:\\..", "C:\\"},
        {"C:\\..\\..\\A", "C:\\A"},
        {"C:\\A\\.\\B\\.", "C:\\A\\B"},
        {"C:\\A\\\\B\\", "C:\\A\\B"},
        {"C:\\\\", "C:\\"},
        {"C:\\...", "C:\\..."},
        {"C:\\A[B", "C:\\A[B"},
        {"C:\\A\\*.*", "C:\\A\\*.*", true},
        {"C:\\A\\..\\B?", "C:\\B?", true},
        {"C:\\*.*\\", "C:\\*.*", true},
        {"C:\\*\\B", std::nullopt}, // a pattern only in the last component
        {"C:\\A\\*.*\\..", std::nullopt},
        {"C:/A", std::nullopt},
        {"C:\\A/B", std::nullopt},
        {"C:A", std::nullopt}, // relative to the drive's current directory
        {":\\A", std::nullopt},
        {"1:\\", std::nullopt},
        {"", std::nullopt},
        {"C", std::nullopt},
        {"\\A", std::nullopt},
        {"C:\\A:B", std::nullopt},
        {"C:\\A]B", std::nullopt},
        {"C:\\A\tB", std::nullopt},
        {std::string("C:\\A\0B", 6), std::nullopt},
    };
    for (const PathCase& c : cases) {
        std::optional<DosPath> parsed = parseDosPath(c.path);
        // Fatal, because the lines below dereference both optionals once the refused paths are
        // skipped.
        ASSERT_EQ(parsed.has_value(), c.canonical.has_value()) << "path \"" << c.path << "\"";
        if (!parsed) continue;
        EXPECT_EQ(formatDosPath(*parsed), *c.canonical) << c.path;
        EXPECT_EQ(parsed->wildcard, c.wildcard) << c.path;
        // "C:" alone stays apart from the root "C:\", although neither has components.
        EXPECT_EQ(parsed->bareDrive, *c.canonical == "C:") << c.path;
    }
}

TEST(ParseDosPath, KeepsDriveAndComponents) {
    std::optional<DosPath> parsed = parseDosPath("d:\\Work\\..\\Docs\\.\\NOTES.TXT");
    ASSERT_TRUE(parsed);
    // Drives count from 0 for A, so D is 3.
    EXPECT_EQ(parsed->drive, 3);
    EXPECT_EQ(parsed->components, (std::vector<std::string>{"Docs", "NOTES.TXT"}));
    EXPECT_FALSE(parsed->bareDrive);
}

TEST(ParseDosPath, TakesPathsUpTo259Characters) {
    std::string path = "C:";
    // Each round adds a backslash and eight letters, so 28 rounds reach 254 characters. The last
    // adds a backslash and the four letters that still fit, 259 in all.
    while (path.size() < 259) {
        path += '\\';
        path.append(std::min<std::size_t>(8, 259 - path.size()), 'A');
    }
    ASSERT_EQ(path.size(), 259u);
    std::optional<DosPath> parsed = parseDosPath(path);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(formatDosPath(*parsed), path);
    // The 260th character only lengthens the last component from four letters to five, so nothing
    // but the total length can refuse it. The path below has 263 characters, though it resolves to
    // "C:\".
    EXPECT_FALSE(parseDosPath(path + "B"));
    // The limit is on the text as given, before ".." shortens it.
    EXPECT_FALSE(parseDosPath("C:\\A" + std::string(128, '\\') + "\\.." + std::string(128, '\\')));
}

} // namespace
