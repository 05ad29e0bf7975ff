// The program's and the system's resource tables, as LoadBitmap, LoadIcon and LoadCursor
// find them.
#include <platform/resource.h>

#include "kernel/art/system_resources.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The instance selects the table that FindResourceEntry searches: this one the program's, 0 the
// system's.
constexpr HINSTANCE programInstance = 1;
constexpr HINSTANCE systemInstance = 0;
constexpr COLORREF white = RGB(255, 255, 255);

// Tells whether an entry's data is a PointerImageResource, which holds a mask and a hot spot
// beside its image. The other helpers and the table check rely on it before they cast.
bool isPointer(ResourceKind kind) {
    return kind == ResourceKind::Icon || kind == ResourceKind::Cursor;
}

// The entry's kind decides how its data is cast. Whatever is not an icon or a cursor is read as a
// plain image, so callers must rule out further kinds first. The reference points into the table's
// own data.
const ImageResource& imageOf(const ResourceEntry& entry) {
    if (isPointer(entry.kind)) return static_cast<const PointerImageResource*>(entry.data)->image;
    return *static_cast<const ImageResource*>(entry.data);
}

// Valid for icons and cursors alone. The cast checks nothing, so the caller has to know the kind.
const PointerImageResource& pointerOf(const ResourceEntry& entry) {
    return *static_cast<const PointerImageResource*>(entry.data);
}

// A lookup key, kind and name, with the size in pixels and the colour depth that the entry found
// must have.
struct ExpectedPicture {
    ResourceKind kind;
    const char* name;
    int width, height, bitsPerPixel;
};

// Every picture the program loads by name, with the size and depth it is drawn from.
const ExpectedPicture programPictures[] = {
    {ResourceKind::Bitmap, "FlDisk35", 64, 32, 1}, {ResourceKind::Bitmap, "HdDisk", 64, 32, 1},
    {ResourceKind::Bitmap, "HdDiskR", 64, 32, 1},  {ResourceKind::Bitmap, "Folder", 64, 32, 4},
    {ResourceKind::Bitmap, "File", 64, 32, 4},     {ResourceKind::Bitmap, "Exe", 64, 32, 4},
    {ResourceKind::Bitmap, "Rm", 32, 32, 1},       {ResourceKind::Bitmap, "RmF", 32, 32, 1},
    {ResourceKind::Cursor, "Files", 32, 32, 1},    {ResourceKind::Cursor, "Halt", 32, 32, 1},
    {ResourceKind::Icon, "ZqIcon", 32, 32, 4},     {ResourceKind::Icon, "DirIcon", 32, 32, 4},
};

TEST(ProgramResources, ServeEveryPictureAtItsSizeAndDepth) {
    for (const ExpectedPicture& expected : programPictures) {
        SCOPED_TRACE(expected.name);
        const ResourceEntry* entry =
            FindResourceEntry(programInstance, expected.kind, expected.name);
        // An assertion and not an expectation, because the next line dereferences the entry. It
        // ends the whole test at the first missing picture.
        ASSERT_NE(entry, nullptr);
        const ImageResource& image = imageOf(*entry);
        EXPECT_EQ(image.width, expected.width);
        EXPECT_EQ(image.height, expected.height);
        EXPECT_EQ(image.bitsPerPixel, expected.bitsPerPixel);
    }
}

// A list item is judged selected by whether its top-left pixel still shows pure white.
TEST(ProgramResources, EntryPicturesHaveAWhiteTopLeftPixel) {
    for (const char* name : {"Folder", "File", "Exe"}) {
        SCOPED_TRACE(name);
        const ResourceEntry* entry = FindResourceEntry(programInstance, ResourceKind::Bitmap, name);
        ASSERT_NE(entry, nullptr);
        const ImageResource& image = imageOf(*entry);
        // A pixel holds a palette index and not a colour, so it goes through the palette before it
        // is compared with white.
        EXPECT_EQ(image.palette[image.pixels[0]], white);
    }
}

TEST(ProgramResources, CursorsHaveTheirHotSpots) {
    const ResourceEntry* files = FindResourceEntry(programInstance, ResourceKind::Cursor, "Files");
    const ResourceEntry* halt = FindResourceEntry(programInstance, ResourceKind::Cursor, "Halt");
    ASSERT_NE(files, nullptr);
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(pointerOf(*files).hotSpotX, 14);
    EXPECT_EQ(pointerOf(*files).hotSpotY, 14);
    EXPECT_EQ(pointerOf(*halt).hotSpotX, 15);
    EXPECT_EQ(pointerOf(*halt).hotSpotY, 15);
}

TEST(FindResourceEntry, ComparesNamesWithoutRegardToCase) {
    const ResourceEntry* entry =
        FindResourceEntry(programInstance, ResourceKind::Bitmap, "FlDisk35");
    ASSERT_NE(entry, nullptr);
    for (const char* spelling : {"fldisk35", "FLDISK35", "fLdIsK35"}) {
        // Compares addresses: each spelling must lead to the very same entry, not just to a
        // similar picture.
        EXPECT_EQ(FindResourceEntry(programInstance, ResourceKind::Bitmap, spelling), entry)
            << spelling;
    }
}

TEST(FindResourceEntry, AnswersNothingForAnotherNameOrKind) {
    struct Case {
        ResourceKind kind;
        const char* name;
    };
    const Case misses[] = {
        {ResourceKind::Bitmap, "FlDisk3"},   // a prefix of a name
        {ResourceKind::Bitmap, "FlDisk355"}, // a name with more after it
        {ResourceKind::Bitmap, ""},
        {ResourceKind::Cursor, "Folder"}, // a bitmap's name asked as a cursor
        {ResourceKind::Icon, "Files"},
    };
    for (const Case& miss : misses) {
        EXPECT_EQ(FindResourceEntry(programInstance, miss.kind, miss.name), nullptr) << miss.name;
    }
    // MAKEINTRESOURCE puts a number where the name pointer goes. The lookup must recognise it
    // before comparing text, since address 1 is no string to read.
    EXPECT_EQ(FindResourceEntry(programInstance, ResourceKind::Bitmap, MAKEINTRESOURCE(1)),
              nullptr);
}

TEST(SystemResources, ServeEveryCursorAndIconByIntegerName) {
    // The list of names drives the test, so a name added there without a picture in the table
    // fails here.
    for (const SystemResourceName& expected : systemResourceNames) {
        SCOPED_TRACE(expected.symbol);
        const ResourceEntry* entry = FindResourceEntry(systemInstance, expected.kind, expected.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, expected.kind);
        EXPECT_EQ(imageOf(*entry).width, 32);
        EXPECT_EQ(imageOf(*entry).height, 32);
        // The program's table has none of the system's names.
        EXPECT_EQ(FindResourceEntry(programInstance, expected.kind, expected.id), nullptr);
    }
    // ...and it has nothing else: each name above is a different entry.
    EXPECT_EQ(systemResources.count, std::size(systemResourceNames));
}

// IDC_ARROW and IDI_APPLICATION share their number; the kind tells them apart.
TEST(SystemResources, KeepCursorsAndIconsOfOneNumberApart) {
    const ResourceEntry* arrow = FindResourceEntry(systemInstance, ResourceKind::Cursor, IDC_ARROW);
    const ResourceEntry* application =
        FindResourceEntry(systemInstance, ResourceKind::Icon, IDI_APPLICATION);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(application, nullptr);
    EXPECT_NE(arrow, application);
}

// The counterpart of the check that the program's table has none of the system's names: a lookup
// stays in the table of its instance and does not fall back on the other.
TEST(SystemResources, AnswerNothingForTheProgramsNames) {
    EXPECT_EQ(FindResourceEntry(systemInstance, ResourceKind::Cursor, "Files"), nullptr);
    EXPECT_EQ(FindResourceEntry(systemInstance, ResourceKind::Bitmap, "Folder"), nullptr);
}

// The label names the table in failure messages, where an entry's index alone would be ambiguous.
struct TableUnderTest {
    const char* label;
    const ResourceTable* table;
};

// What every reader of the data relies on: pixels index the palette, masks are 0 or 1,
// a masked pixel is black (keep the screen) or white (invert it), hot spots lie inside.
TEST(ResourceTables, HoldWellFormedPictures) {
    for (const TableUnderTest& under : {TableUnderTest{"program", &applicationResources},
                                        TableUnderTest{"system", &systemResources}}) {
        for (std::size_t i = 0; i < under.table->count; ++i) {
            const ResourceEntry& entry = under.table->entries[i];
            // Entries of further kinds are passed over, since imageOf would misread their data as
            // an image.
            if (entry.kind != ResourceKind::Bitmap && !isPointer(entry.kind)) continue;
            SCOPED_TRACE(std::string(under.label) + " entry " + std::to_string(i));
            const ImageResource& image = imageOf(entry);
            // One bit per pixel gives 2 colours and four bits give 16, so the last palette index
            // is 1 or 15.
            int colours = 1 << image.bitsPerPixel;
            // Stops the test at any other depth before the palette is read at an index derived
            // from it.
            ASSERT_TRUE(image.bitsPerPixel == 1 || image.bitsPerPixel == 4);
            EXPECT_EQ(image.palette[0], RGB(0, 0, 0));
            EXPECT_EQ(image.palette[colours - 1], white);
            // Bad positions are collected so that a spoilt picture gives one failure and not one
            // for each pixel.
            std::vector<int> badPixels;
            for (int p = 0; p < image.width * image.height; ++p) {
                if (image.pixels[p] >= colours) badPixels.push_back(p);
                if (!isPointer(entry.kind)) continue;
                // The mask runs parallel to the pixels, one element for each, so the same index
                // serves both.
                BYTE mask = pointerOf(entry).mask[p];
                // With mask 1 in a 16-colour icon, index 0 passes as black and index 15 as white,
                // while an index whose colour is neither is bad. With mask 0 any palette colour
                // will do.
                if (mask > 1 || (mask == 1 && image.pixels[p] != 0 &&
                                 image.palette[image.pixels[p]] != white)) {
                    badPixels.push_back(p);
                }
            }
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(badPixels.empty()) << "first bad pixel " << badPixels.front();
            // Icons have the same structure, but their hot spots are not checked.
            if (entry.kind == ResourceKind::Cursor) {
                const PointerImageResource& cursor = pointerOf(entry);
                // The upper bounds are exclusive: in a cursor 32 pixels wide, 31 is the last
                // column allowed.
                EXPECT_TRUE(cursor.hotSpotX >= 0 && cursor.hotSpotX < image.width);
                EXPECT_TRUE(cursor.hotSpotY >= 0 && cursor.hotSpotY < image.height);
            }
        }
    }
}

} // namespace
