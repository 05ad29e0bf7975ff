// Writes a PNG sheet of every picture, cursor and icon, the program's and the system's, at
// 1x and 2x and at the sizes the program draws them, so the art can be judged by eye.
//
// Usage: art_sheet OUTPUT.png
#include <platform/resource.h>

#include "kernel/art/system_resources.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF paper = RGB(250, 250, 246);
constexpr COLORREF ink = RGB(20, 20, 20);
constexpr COLORREF faintInk = RGB(110, 110, 110);
constexpr COLORREF midGrey = RGB(128, 128, 128);
constexpr COLORREF hotSpotMark = RGB(230, 0, 0);
// The colours the program draws the pictures on: its list background, the menu colour of
// the drive buttons, and a light and a dark workspace behind the trash icon.
constexpr COLORREF listWhite = RGB(255, 255, 255);
constexpr COLORREF buttonFace = RGB(255, 255, 255);
constexpr COLORREF lightWorkspace = RGB(192, 192, 192);
constexpr COLORREF darkWorkspace = RGB(0, 32, 48);

// Flips the three colour bytes and clears the fourth, which the complement would otherwise set:
// (0, 32, 48) becomes (255, 223, 207).
COLORREF inverted(COLORREF c) {
    return ~c & 0xFFFFFF;
}

// A picture in memory, stored row by row and filled with paper at the start. at() does not check
// its arguments, so a caller must use contains() first or know that its area fits; sheetWidth and
// sheetHeight are there to make the sheet large enough.
struct Canvas {
    int width, height;
    std::vector<COLORREF> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, paper) {}
    COLORREF& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Clips each pixel, so a rectangle may reach past the edges, and an empty one draws nothing.
    void fill(int x, int y, int w, int h, COLORREF colour) {
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column) {
                if (contains(column, row)) at(column, row) = colour;
            }
        }
    }
};

bool writePng(const Canvas& canvas, const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One line of three bytes per pixel, reused for each line. It is created before setjmp, so a
    // jump back from libpng skips no destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(canvas.width) * 3);
    // libpng reports an error by jumping back to this setjmp, which then returns a non-zero value.
    // That makes ok false, skips the writing and still leads to the cleanup below.
    bool ok = info != nullptr && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, canvas.width, canvas.height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                COLORREF c = canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x];
                const std::size_t at = static_cast<std::size_t>(x) * 3;
                // PNG wants red, green, blue as separate bytes in that order, so the packed
                // COLORREF is taken apart instead of being copied.
                row[at] = GetRValue(c);
                row[at + 1] = GetGValue(c);
                row[at + 2] = GetBValue(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first in the condition so the file is closed even after a failure. Its own
    // result counts too, because buffered data may be written only now.
    return std::fclose(file) == 0 && ok;
}

// Anti-aliased labels in the sans face fontconfig finds; the sheet is for people.
class LabelFont {
  public:
    // A failure at any step leaves face_ null, and loaded() tells the caller about it.
    LabelFont() {
        std::string path = fontPath();
        if (FT_Init_FreeType(&library_) != 0) return;
        if (path.empty() || FT_New_Face(library_, path.c_str(), 0, &face_) != 0) face_ = nullptr;
    }
    ~LabelFont() {
        // The face belongs to the library, so it has to be released first.
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    // A copy would release the same FreeType handles a second time.
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    bool loaded() const { return face_ != nullptr; }

    // Draws text with its baseline at y.
    void draw(Canvas& canvas, int x, int y, const std::string& text, int size, COLORREF colour) {
        // Needs a loaded face, which main checks before it draws. A width of 0 tells FreeType to
        // take the same value as the height, in pixels.
        FT_Set_Pixel_Sizes(face_, 0, size);
        // Each byte is taken as one character code, so the text should be ASCII. The unsigned type
        // keeps codes above 127 from turning negative.
        for (unsigned char c : text) {
            // A character that cannot be rendered is left out and takes no room.
            if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& glyph = face_->glyph->bitmap;
            for (unsigned row = 0; row < glyph.rows; ++row) {
                for (unsigned column = 0; column < glyph.width; ++column) {
                    int px = x + face_->glyph->bitmap_left + static_cast<int>(column);
                    // bitmap_top counts upwards from the baseline while y grows downwards, so it
                    // is subtracted.
                    int py = y - face_->glyph->bitmap_top + static_cast<int>(row);
                    int coverage = glyph.buffer[row * glyph.pitch + column];
                    if (canvas.contains(px, py)) blend(canvas.at(px, py), colour, coverage);
                }
            }
            // The advance is in 64ths of a pixel: 576 moves the pen 9 pixels.
            x += static_cast<int>(face_->glyph->advance.x >> 6);
        }
    }

  private:
    static std::string fontPath() {
        std::string path;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        // Gives the nearest installed font when the one asked for is missing, so the result may be
        // a different face. With no match at all the path stays empty and the constructor loads
        // nothing.
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to the matched pattern, so it is copied before the pattern is
            // destroyed.
            path = reinterpret_cast<const char*>(file);
        }
        if (match != nullptr) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        FcFini(); // the one lookup is done: let fontconfig free its configuration
        return path;
    }

    static void blend(COLORREF& under, COLORREF over, int coverage) {
        // Coverage weighs the two colours: 0 keeps the lower one and 255 gives the upper one. With
        // 250 below, 20 above and coverage 128 the result is (250 * 127 + 20 * 128) / 255 = 134.
        auto mix = [coverage](int a, int b) {
            return static_cast<BYTE>((a * (255 - coverage) + b * coverage) / 255);
        };
        under = RGB(mix(GetRValue(under), GetRValue(over)), mix(GetGValue(under), GetGValue(over)),
                    mix(GetBValue(under), GetBValue(over)));
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// How one pixel of a picture lands on what lies under it.
using PixelRule = std::function<COLORREF(const ImageResource&, int x, int y, COLORREF under)>;

COLORREF pictureColour(const ImageResource& image, int x, int y) {
    // pixels holds one palette index per pixel, row by row.
    return image.palette[image.pixels[y * image.width + x]];
}

PixelRule copyRule() {
    return [](const ImageResource& image, int x, int y, COLORREF) {
        return pictureColour(image, x, y);
    };
}

// A selected list item or a pressed drive button: the picture, inverted.
PixelRule invertedRule() {
    return [](const ImageResource& image, int x, int y, COLORREF) {
        return inverted(pictureColour(image, x, y));
    };
}

// A monochrome picture drawn into a colour context: black takes the text colour, white the
// background colour.
PixelRule monochromeRule(COLORREF text, COLORREF background) {
    return [=](const ImageResource& image, int x, int y, COLORREF) {
        // Decides by the stored index, not by the palette's colour, so index 0 has to be the black
        // one.
        return image.pixels[y * image.width + x] == 0 ? text : background;
    };
}

// The trash icon over its workspace brush: pattern AND source on a bright workspace, the
// inverse of pattern XOR source on a dark one, as the trash window paints it.
PixelRule workspaceRule(COLORREF workspace) {
    // Adds the three channels: the light workspace gives 576 and counts as bright, the dark one
    // gives 0 + 32 + 48 = 80 and does not.
    bool bright = GetRValue(workspace) + GetGValue(workspace) + GetBValue(workspace) >= 100;
    return [=](const ImageResource& image, int x, int y, COLORREF) {
        COLORREF source = pictureColour(image, x, y);
        // In both cases a white source pixel leaves the workspace as it is. A black one gives
        // black on a bright workspace and the inverse of the workspace on a dark one, so the shape
        // stays visible. The mask clears the byte above the colour.
        return bright ? (workspace & source) : (~(workspace ^ source) & 0xFFFFFF);
    };
}

// Icons and cursors: the mask lets the screen through, inverted where the picture is white.
PixelRule pointerRule(const PointerImageResource& pointer) {
    // Keeps a reference to the pointer resource, so that resource must outlive the rule. The
    // callers pass entries of the resource tables, not local copies.
    return [&pointer](const ImageResource& image, int x, int y, COLORREF under) {
        COLORREF colour = pictureColour(image, x, y);
        // A mask value of 0 means opaque. Elsewhere white inverts what lies below, and other
        // colours leave it untouched.
        if (pointer.mask[y * image.width + x] == 0) return colour;
        return colour == RGB(255, 255, 255) ? inverted(under) : under;
    };
}

// width and height are the size on the sheet. Where they differ from the picture's own size,
// drawImage scales.
struct Cell {
    std::string caption;
    int width, height;
    COLORREF background;
    PixelRule rule;
};

// One picture with its name and the cells that show it.
struct Row {
    std::string name;
    std::string detail;
    std::string moreDetail;
    // Points into a resource table and owns nothing, so rows can be copied freely while the table
    // exists.
    const ImageResource* image;
    const PointerImageResource* cursor; // for the hot spot; nullptr for bitmaps and icons
    std::vector<Cell> cells;
};

struct Section {
    std::string title;
    std::vector<Row> rows;
};

constexpr int margin = 16;
constexpr int nameColumnWidth = 200;
constexpr int cellGap = 20;
constexpr int minimumCellWidth = 56; // room for the caption
constexpr int captionHeight = 16;
constexpr int sectionTitleHeight = 34;

// Nearest-neighbour scaling, as a first stand-in for the display's stretching.
void drawImage(Canvas& canvas, const ImageResource& image, int left, int top, int width, int height,
               const PixelRule& rule) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Not clipped: the whole target rectangle must lie on the canvas.
            COLORREF& pixel = canvas.at(left + x, top + y);
            // Integer division maps each target pixel back to the picture and stays inside it, as
            // x is less than width. Drawing 64 columns at 40, the last one, 39, reads column 62;
            // at twice the size, columns 0 and 1 both read column 0.
            pixel = rule(image, x * image.width / width, y * image.height / height, pixel);
        }
    }
}

void drawCell(Canvas& canvas, const Row& row, const Cell& cell, int left, int top) {
    const ImageResource& image = *row.image;
    // The background goes down first, because pointer rules let it show through.
    canvas.fill(left, top, cell.width, cell.height, cell.background);
    drawImage(canvas, image, left, top, cell.width, cell.height, cell.rule);
    if (row.cursor != nullptr) {
        // Hot spot ticks just outside the picture, so they hide no pixel.
        int scale = cell.width / image.width;
        // Half the scale moves the tick towards the middle of the enlarged pixel: at 2x, hot spot
        // 3 lands at offset 3 * 2 + 1 = 7. The scale is whole because pointer cells are drawn at
        // 1x or 2x.
        int hx = left + row.cursor->hotSpotX * scale + scale / 2;
        int hy = top + row.cursor->hotSpotY * scale + scale / 2;
        // Covers the rows from top - 4 to top - 2, which leaves one free row above the picture.
        canvas.fill(hx, top - 4, 1, 3, hotSpotMark);
        canvas.fill(left - 4, hy, 3, 1, hotSpotMark);
    }
}

const ImageResource* programBitmap(const char* name) {
    for (std::size_t i = 0; i < applicationResources.count; ++i) {
        const ResourceEntry& entry = applicationResources.entries[i];
        // The kind is tested first: entries of other kinds may have no name to compare, and their
        // data is not an ImageResource. The comparison respects case.
        if (entry.kind == ResourceKind::Bitmap && std::strcmp(entry.name, name) == 0) {
            return static_cast<const ImageResource*>(entry.data);
        }
    }
    return nullptr;
}

// The drive bar and a directory list roughly as the program draws them at 96 dpi (lines 20
// pixels high, pictures at 40x20), with one item selected, that is inverted.
constexpr int lineHeight = 20;
constexpr int sceneWidth = 216;
// One line for the drives, one pixel for the rule below them and three lines for the entries, 81
// pixels in all.
constexpr int sceneHeight = 4 * lineHeight + 1;

// Draws the scene once at its real size; drawSceneSection then shows it at 1x and enlarged. A
// picture missing from the program's table leaves a gap, while its label is still drawn.
Canvas drawnScene(LabelFont& font) {
    Canvas scene(sceneWidth, sceneHeight);
    scene.fill(0, 0, sceneWidth, sceneHeight, listWhite);
    const char* drives[][2] = {{"FlDisk35", "A"}, {"HdDisk", "C"}, {"HdDiskR", "N"}};
    int left = 0;
    for (const auto& [picture, letter] : drives) {
        if (const ImageResource* image = programBitmap(picture)) {
            drawImage(scene, *image, left, 0, 40, lineHeight, monochromeRule(ink, buttonFace));
        }
        font.draw(scene, left + 42, 15, letter, 13, ink);
        // Three drives of 72 pixels fill the scene's width of 216 exactly.
        left += 72;
    }
    scene.fill(0, lineHeight, sceneWidth, 1, ink);
    const char* entries[][2] = {{"Folder", "DOCS"}, {"Exe", "TRALO.EXE"}, {"File", "README.TXT"}};
    int top = lineHeight + 1;
    for (const auto& [picture, name] : entries) {
        if (const ImageResource* image = programBitmap(picture)) {
            drawImage(scene, *image, 0, top, 40, lineHeight, copyRule());
        }
        font.draw(scene, 40, top + 15, name, 13, ink);
        top += lineHeight;
    }
    // Rows 41 to 60 hold the second entry. Inverting after everything is drawn turns its picture,
    // text and background together, as a selection does.
    for (int y = 2 * lineHeight + 1; y < 3 * lineHeight + 1; ++y) {
        for (int x = 0; x < sceneWidth; ++x) {
            scene.at(x, y) = inverted(scene.at(x, y));
        }
    }
    return scene;
}

void drawScaled(Canvas& canvas, const Canvas& picture, int left, int top, int scale) {
    for (int y = 0; y < picture.height * scale; ++y) {
        for (int x = 0; x < picture.width * scale; ++x) {
            // Each source pixel becomes a block of scale by scale, because dividing drops the
            // remainder. Nothing is clipped here, so the enlarged picture must fit.
            canvas.at(left + x, top + y) =
                picture.pixels[static_cast<std::size_t>(y / scale) * picture.width + x / scale];
        }
    }
}

// The 2x scene is the taller of the two and sets the height: 34 + 162 + 16 + 12 = 224.
constexpr int sceneSectionHeight = sectionTitleHeight + 2 * sceneHeight + captionHeight + 12;

// Draws a section's title, ruled off, and answers where the section's body begins.
int drawSectionTitle(Canvas& canvas, LabelFont& font, int top, const std::string& title) {
    font.draw(canvas, margin, top + 20, title, 16, ink);
    canvas.fill(margin, top + 26, canvas.width - 2 * margin, 1, faintInk);
    return top + sectionTitleHeight;
}

void drawSceneSection(Canvas& canvas, LabelFont& font) {
    Canvas scene = drawnScene(font);
    int top = drawSectionTitle(canvas, font, margin, "As drawn");
    drawScaled(canvas, scene, margin, top, 1);
    font.draw(canvas, margin, top + sceneHeight + captionHeight - 2, "1x", 11, faintInk);
    // The enlarged scene starts at 16 + 216 + 20 = 252 and is 432 wide, so it ends at 684. With
    // the right margin that makes 700, the least width sheetWidth answers.
    int left = margin + sceneWidth + cellGap;
    drawScaled(canvas, scene, left, top, 2);
    font.draw(canvas, left, top + 2 * sceneHeight + captionHeight - 2, "screen scaled 2x", 11,
              faintInk);
}

// The space one row takes, used both for measuring and for drawing. A cell 64 high needs 64 + 16 +
// 12 = 92; a low one still gets 48 + 28 = 76, because the three lines of text on the left reach
// down to 54.
int rowHeight(const Row& row) {
    int tallest = 48; // room for the name and its details
    for (const Cell& cell : row.cells) {
        tallest = std::max(tallest, cell.height);
    }
    return tallest + captionHeight + 12;
}

// Adds up the same steps that drawSheet takes downwards. Change them together: a sheet that comes
// out too short makes drawImage write outside the canvas.
int sheetHeight(const std::vector<Section>& sections) {
    int height = margin + sceneSectionHeight;
    for (const Section& section : sections) {
        height += sectionTitleHeight;
        for (const Row& row : section.rows) {
            height += rowHeight(row);
        }
    }
    return height + margin;
}

// Starts from the width of the scene section and grows to the widest row. The step per cell has to
// match the one in drawSheet, for the same reason as the height.
int sheetWidth(const std::vector<Section>& sections) {
    int width = margin + 3 * sceneWidth + cellGap + margin;
    for (const Section& section : sections) {
        for (const Row& row : section.rows) {
            int rowWidth = margin + nameColumnWidth;
            for (const Cell& cell : row.cells) {
                rowWidth += std::max(cell.width, minimumCellWidth) + cellGap;
            }
            width = std::max(width, rowWidth + margin);
        }
    }
    return width;
}

void drawSheet(Canvas& canvas, LabelFont& font, const std::vector<Section>& sections) {
    drawSceneSection(canvas, font);
    // Continues where the scene section ends, which is also where sheetHeight starts counting.
    int top = margin + sceneSectionHeight;
    for (const Section& section : sections) {
        top = drawSectionTitle(canvas, font, top, section.title);
        for (const Row& row : section.rows) {
            font.draw(canvas, margin, top + 20, row.name, 14, ink);
            font.draw(canvas, margin, top + 38, row.detail, 11, faintInk);
            font.draw(canvas, margin, top + 54, row.moreDetail, 11, faintInk);
            int left = margin + nameColumnWidth;
            for (const Cell& cell : row.cells) {
                drawCell(canvas, row, cell, left, top + 6);
                font.draw(canvas, left, top + 6 + cell.height + captionHeight - 2, cell.caption, 11,
                          faintInk);
                // Advances by at least the caption's room, so labels under narrow cells do not run
                // into each other.
                left += std::max(cell.width, minimumCellWidth) + cellGap;
            }
            top += rowHeight(row);
        }
    }
}

std::string sizeText(const ImageResource& image) {
    // Only a depth of 1 is told apart; any other is labelled with 16 colours.
    return std::to_string(image.width) + "x" + std::to_string(image.height) + ", " +
           (image.bitsPerPixel == 1 ? "2" : "16") + " colours";
}

// The program draws its 64x32 pictures at bitmapWidth x bitmapHeight: 40x20 at 96 dpi, and
// 80x40 when the screen is scaled twice.
Row bitmapRow(const ResourceEntry& entry) {
    const auto& image = *static_cast<const ImageResource*>(entry.data);
    Row row{entry.name, sizeText(image), "", &image, nullptr, {}};
    int w = image.width, h = image.height;
    row.cells.push_back({"1x", w, h, listWhite, copyRule()});
    row.cells.push_back({"2x", 2 * w, 2 * h, listWhite, copyRule()});
    // Size and depth decide which uses are shown. Two-colour pictures of 64x32 appear as drive
    // buttons, other 64x32 ones as list entries, and the rest over a light and a dark workspace.
    if (w == 64 && h == 32 && image.bitsPerPixel == 1) {
        row.cells.push_back({"button", 40, 20, buttonFace, monochromeRule(ink, buttonFace)});
        // Inverts the picture's own palette colours, while the unpressed cell beside it maps the
        // indices to ink and button face.
        row.cells.push_back({"pressed", 40, 20, buttonFace, invertedRule()});
        row.cells.push_back({"button 2x", 80, 40, buttonFace, monochromeRule(ink, buttonFace)});
    } else if (w == 64 && h == 32) {
        row.cells.push_back({"list", 40, 20, listWhite, copyRule()});
        row.cells.push_back({"selected", 40, 20, listWhite, invertedRule()});
        row.cells.push_back({"list 2x", 80, 40, listWhite, copyRule()});
    } else {
        row.cells.push_back({"workspace", w, h, lightWorkspace, workspaceRule(lightWorkspace)});
        row.cells.push_back({"dark", w, h, darkWorkspace, workspaceRule(darkWorkspace)});
        row.cells.push_back({"dark 2x", 2 * w, 2 * h, darkWorkspace, workspaceRule(darkWorkspace)});
    }
    return row;
}

Row pointerRow(const ResourceEntry& entry, const std::string& name) {
    const auto& pointer = *static_cast<const PointerImageResource*>(entry.data);
    const ImageResource& image = pointer.image;
    Row row{name, sizeText(image), "", &image, nullptr, {}};
    // Icons keep a null cursor, so drawCell draws no ticks for them.
    if (entry.kind == ResourceKind::Cursor) {
        row.moreDetail =
            "hot spot " + std::to_string(pointer.hotSpotX) + "," + std::to_string(pointer.hotSpotY);
        row.cursor = &pointer;
    }
    int w = image.width, h = image.height;
    // The rule refers to the table's entry and not to the local row, so it stays valid after the
    // row is returned.
    row.cells.push_back({"1x", w, h, midGrey, pointerRule(pointer)});
    row.cells.push_back({"2x", 2 * w, 2 * h, midGrey, pointerRule(pointer)});
    row.cells.push_back({"on white", w, h, listWhite, pointerRule(pointer)});
    row.cells.push_back({"on dark", w, h, darkWorkspace, pointerRule(pointer)});
    return row;
}

std::string entryName(const ResourceEntry& entry) {
    // Three sources are tried in order: the entry's own name, the symbol listed for a system
    // resource of the same kind and id, and finally the bare number, such as "#7".
    if (entry.name != nullptr) return entry.name;
    for (const SystemResourceName& known : systemResourceNames) {
        // The listed id is stored as a pointer that carries a number, so it is converted back
        // before comparing. The kind must match too, as the same number can serve different kinds.
        if (known.kind == entry.kind && reinterpret_cast<std::uintptr_t>(known.id) == entry.id) {
            return known.symbol;
        }
    }
    // Appended rather than "#" + std::to_string(...): GCC 12 at -O3 takes the inlined insert
    // for an overlapping copy and warns (-Wrestrict) about it.
    std::string number = "#";
    number += std::to_string(entry.id);
    return number;
}

std::vector<Section> sectionsOf(const ResourceTable& table, const std::string& owner) {
    Section bitmaps{owner + " bitmaps", {}};
    Section pointers{owner + " cursors and icons", {}};
    for (std::size_t i = 0; i < table.count; ++i) {
        const ResourceEntry& entry = table.entries[i];
        // The row takes entry.name directly, so a bitmap must have a name; pointers go through
        // entryName, which copes without one.
        if (entry.kind == ResourceKind::Bitmap) bitmaps.rows.push_back(bitmapRow(entry));
        if (entry.kind == ResourceKind::Cursor || entry.kind == ResourceKind::Icon) {
            pointers.rows.push_back(pointerRow(entry, entryName(entry)));
        }
    }
    std::vector<Section> sections;
    for (Section* section : {&bitmaps, &pointers}) {
        // A table without one of the two groups gets no empty heading for it. Entries of other
        // kinds were passed over above.
        if (!section->rows.empty()) sections.push_back(*section);
    }
    return sections;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: art_sheet OUTPUT.png\n");
        // Wrong usage exits with 2, a missing font or a failed write with 1.
        return 2;
    }
    std::vector<Section> sections = sectionsOf(applicationResources, "Program");
    for (const Section& section : sectionsOf(systemResources, "System")) {
        sections.push_back(section);
    }
    LabelFont font;
    // Must come before any drawing, because draw() uses the face without checking it.
    if (!font.loaded()) {
        std::fprintf(stderr, "art_sheet: no font for the labels\n");
        return 1;
    }
    // The sheet is measured from the finished sections before it is created, since it cannot grow
    // while it is being drawn.
    Canvas canvas(sheetWidth(sections), sheetHeight(sections));
    drawSheet(canvas, font, sections);
    if (!writePng(canvas, argv[1])) {
        std::fprintf(stderr, "art_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
