// The include filter: executables by extension, the type classes and the attribute classes,
// as pure rules and as a directory window lists a real directory through them.
#include "listing_fixture.h"

#include "dirwin/entry_filter.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

using dos_testing::makeHostDirectory;
using dos_testing::writeHostFile;
using listing_testing::ListingTest;

// The first two fields go into entryAttributes and the third is the whole word expected back, so
// A.COM with 0x21 must keep 0x21 and gain only ATTR_EXECUTABLE.
struct MarkCase {
    const char* name;
    BYTE dosAttributes;
    WORD attributes;
};

class EntryAttributes : public testing::TestWithParam<MarkCase> {};

// The list closes each extension with a space. "XE " also occurs inside "EXE COM " at offset 1, so
// the A.XE case fails for a search that ignores where an extension starts; A.EX and A.EXES do the
// same for a match on part of the text.
TEST_P(EntryAttributes, MarksProgramsByTheTextAfterTheFirstDot) {
    EXPECT_EQ(entryAttributes(GetParam().name, GetParam().dosAttributes, "EXE COM "),
              GetParam().attributes)
        << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, EntryAttributes,
    testing::Values(MarkCase{"A.EXE", 0x20, 0x20 | ATTR_EXECUTABLE},
                    MarkCase{"A.COM", 0x21, 0x21 | ATTR_EXECUTABLE}, MarkCase{"A.XE", 0x20, 0x20},
                    MarkCase{"A.EX", 0x20, 0x20}, MarkCase{"A.EXES", 0x20, 0x20},
                    MarkCase{"README", 0x20, 0x20}, MarkCase{"EXE", 0x20, 0x20},
                    MarkCase{"A.", 0x20, 0x20}, MarkCase{"..", 0x10, 0x10},
                    // The mark goes on a directory too; the type filter classes it first.
                    MarkCase{"TOOLS.EXE", 0x10, 0x10 | ATTR_EXECUTABLE},
                    // The byte is widened with its sign.
                    MarkCase{"ODD", 0x80, 0xFF80}));

// The result is compared by equality with TRUE or FALSE, so the filter has to return exactly 1 for
// a match, not just any nonzero bits left from a mask.
struct FilterCase {
    WORD attributes;
    WORD typeMask;
    WORD attrMask;
    BOOL included;
};

class IncludedByFilter : public testing::TestWithParam<FilterCase> {};

// Both masks must accept the entry. Attributes 0x22 with every type pass under INCLUDE_ARCHIVE but
// fail under INCLUDE_NORMAL, because the hidden bit rules out normal while the archive bit is
// enough by itself.
TEST_P(IncludedByFilter, NeedsItsTypeAndOneOfItsAttributeClasses) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(includedByFilter(c.attributes, c.typeMask, c.attrMask), c.included)
        << std::hex << "attributes " << c.attributes << " types " << c.typeMask << " classes "
        << c.attrMask;
}

constexpr WORD ALL_TYPES = INCLUDE_DIRECTORIES | INCLUDE_FILES | INCLUDE_EXECUTABLES;
constexpr WORD ALL_CLASSES = INCLUDE_NORMAL | INCLUDE_READ_ONLY | INCLUDE_ARCHIVE | INCLUDE_HIDDEN;

INSTANTIATE_TEST_SUITE_P(
    Classes, IncludedByFilter,
    testing::Values(
        // Types: a directory is a directory whatever its extension.
        FilterCase{0x10 | ATTR_EXECUTABLE, INCLUDE_DIRECTORIES, INCLUDE_NORMAL, TRUE},
        FilterCase{0x10 | ATTR_EXECUTABLE, INCLUDE_EXECUTABLES, INCLUDE_NORMAL, FALSE},
        FilterCase{0x20 | ATTR_EXECUTABLE, INCLUDE_EXECUTABLES, ALL_CLASSES, TRUE},
        FilterCase{0x20 | ATTR_EXECUTABLE, INCLUDE_FILES, ALL_CLASSES, FALSE},
        FilterCase{0x20, INCLUDE_FILES, ALL_CLASSES, TRUE},
        FilterCase{0x20, INCLUDE_DIRECTORIES | INCLUDE_EXECUTABLES, ALL_CLASSES, FALSE},
        FilterCase{0x20, 0, ALL_CLASSES, FALSE},
        // Normal: neither read-only, hidden nor system; archive and directory bits aside.
        FilterCase{0x20, ALL_TYPES, INCLUDE_NORMAL, TRUE},
        FilterCase{0x10, ALL_TYPES, INCLUDE_NORMAL, TRUE},
        FilterCase{0x00, ALL_TYPES, INCLUDE_NORMAL, TRUE},
        FilterCase{0x21, ALL_TYPES, INCLUDE_NORMAL, FALSE},
        FilterCase{0x22, ALL_TYPES, INCLUDE_NORMAL, FALSE},
        FilterCase{0x04, ALL_TYPES, INCLUDE_NORMAL, FALSE},
        // Read only, hidden (system too), archive.
        FilterCase{0x01, ALL_TYPES, INCLUDE_READ_ONLY, TRUE},
        FilterCase{0x20, ALL_TYPES, INCLUDE_READ_ONLY, FALSE},
        FilterCase{0x02, ALL_TYPES, INCLUDE_HIDDEN, TRUE},
        FilterCase{0x04, ALL_TYPES, INCLUDE_HIDDEN, TRUE},
        FilterCase{0x12, ALL_TYPES, INCLUDE_HIDDEN, TRUE},
        FilterCase{0x22, ALL_TYPES, INCLUDE_ARCHIVE, TRUE}, // shown though Hidden is not chosen
        FilterCase{0x10, ALL_TYPES, INCLUDE_ARCHIVE, FALSE},
        FilterCase{0x20, ALL_TYPES, 0, FALSE}));

// A directory of every kind of entry, listed through each filter.
class FilterListing : public ListingTest {
  protected:
    // The base set-up runs first because it creates the frame window and the start settings that
    // the listings rely on. F lies below the drive's root so that its listing has a parent entry.
    void SetUp() override {
        ListingTest::SetUp();
        std::string c = mapDrive('C');
        std::string f = c + "/F";
        makeHostDirectory(f);
        for (const char* name : {"PLAIN.TXT", "PROG.EXE", "TOOL.COM", "A.XE", "README", "RO.TXT"}) {
            writeHostFile(f + "/" + name, "x");
        }
        ::chmod((f + "/RO.TXT").c_str(), 0444);
        writeHostFile(f + "/.hidden", "x");
        // A pipe is neither a regular file nor a directory. The tests expect it under the hidden
        // class and not under normal or archive.
        ASSERT_EQ(::mkfifo((f + "/PIPE").c_str(), 0644), 0);
        makeHostDirectory(f + "/SUB");
        makeHostDirectory(f + "/TOOLS.EXE");
        // The hidden file shows under its alias.
        for (const std::string& name : dos_testing::searchNames("C:\\F\\*.*")) {
            if (name.find('~') != std::string::npos) hiddenName = name;
        }
        // Without the alias, the expected lists would contain an empty name, and the tests would
        // fail far from the cause.
        ASSERT_FALSE(hiddenName.empty());
    }

    // The filter must be in the settings before the window opens, since opening it reads the
    // directory. Names come back in table order, so comparing them with byName checks the sorting
    // as well. The settings stay changed until the next call or set-up.
    std::vector<std::string> listedWith(WORD typeMask, WORD attrMask, LPCSTR pattern = "*.*") {
        appSettings.includeTypeMask = typeMask;
        appSettings.includeAttrMask = attrMask;
        lstrcpy(appSettings.includePattern, pattern);
        HWND window = openListing("C:\\F");
        std::vector<std::string> found = names(window);
        EXPECT_EQ(listBoxCount(window), static_cast<LRESULT>(found.size()));
        // Destroying the window frees its entry and name blocks; the names were copied into
        // strings before that.
        DestroyWindow(window);
        return found;
    }

    // Lets the expected names be written in any order, which matters for the alias, whose place is
    // known only at run time.
    static std::vector<std::string> byName(std::vector<std::string> names) {
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return lstrcmp(a.c_str(), b.c_str()) < 0;
        });
        return names;
    }

    std::string hiddenName;
};

// Of the eleven entries, RO.TXT, the hidden file and the pipe drop out, leaving eight.
TEST_F(FilterListing, TheStartFilterShowsNormalEntriesOfEveryType) {
    EXPECT_EQ(listedWith(ALL_TYPES, INCLUDE_NORMAL),
              byName({"..  (Parent Dir)", "A.XE", "PLAIN.TXT", "PROG.EXE", "README", "SUB",
                      "TOOL.COM", "TOOLS.EXE"}));
}

// The three lists split the eight normal entries as 3 + 2 + 3, so each entry has exactly one type.
TEST_F(FilterListing, EachTypeAlone) {
    EXPECT_EQ(listedWith(INCLUDE_FILES, INCLUDE_NORMAL), byName({"A.XE", "PLAIN.TXT", "README"}));
    EXPECT_EQ(listedWith(INCLUDE_EXECUTABLES, INCLUDE_NORMAL), byName({"PROG.EXE", "TOOL.COM"}));
    EXPECT_EQ(listedWith(INCLUDE_DIRECTORIES, INCLUDE_NORMAL),
              byName({"..  (Parent Dir)", "SUB", "TOOLS.EXE"}));
}

// Classes overlap, unlike types: RO.TXT and the hidden file appear again under archive.
TEST_F(FilterListing, EachAttributeClassAlone) {
    EXPECT_EQ(listedWith(ALL_TYPES, INCLUDE_READ_ONLY), byName({"RO.TXT"}));
    EXPECT_EQ(listedWith(ALL_TYPES, INCLUDE_HIDDEN), byName({hiddenName, "PIPE"}));
    EXPECT_EQ(
        listedWith(ALL_TYPES, INCLUDE_ARCHIVE),
        byName({"A.XE", "PLAIN.TXT", "PROG.EXE", "README", "RO.TXT", "TOOL.COM", hiddenName}));
}

// Even the parent entry goes, yet openListing still expects the refresh to return 1 for an empty
// list.
TEST_F(FilterListing, NoTypeOrNoClassListsNothing) {
    EXPECT_TRUE(listedWith(0, ALL_CLASSES).empty());
    EXPECT_TRUE(listedWith(ALL_TYPES, 0).empty());
}

TEST_F(FilterListing, APatternAppliesToDirectoriesAndTheParentEntryToo) {
    // RO.TXT matches the pattern too, but the normal class keeps it out.
    EXPECT_EQ(listedWith(ALL_TYPES, INCLUDE_NORMAL, "*.TXT"), byName({"PLAIN.TXT"}));
    EXPECT_EQ(listedWith(ALL_TYPES, INCLUDE_NORMAL, "*.EXE"), byName({"PROG.EXE", "TOOLS.EXE"}));
}

TEST_F(FilterListing, ExecutablesFollowTheProgramExtensions) {
    // listedWith leaves this list alone, so it holds for the listing below; PROG.EXE and TOOL.COM
    // then count as plain files.
    lstrcpy(appSettings.programExtensions, "XE ");
    EXPECT_EQ(listedWith(INCLUDE_EXECUTABLES, INCLUDE_NORMAL), byName({"A.XE"}));
}

} // namespace
