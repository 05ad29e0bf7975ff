// Turns pictures kept as text (docs/art.md) into C++ data: an ImageResource for each bitmap,
// a PointerImageResource for each icon and cursor, and the ResourceEntry rows naming them.
//
// Usage: gen_art NAMESPACE OUTPUT.cpp OUTPUT.h PICTURE.txt...
// OUTPUT.h declares the pictures and `NAMESPACE::entries`; OUTPUT.cpp defines the pictures.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One entry of the palette. The name does two jobs: colourIndex matches it against the words of a
// picture's legend, and writePalettes prints it as a comment beside the generated RGB value.
struct NamedColour {
    const char* name;
    int red, green, blue;
};

// The standard sixteen colours, in palette order. Two-colour pictures use black and white.
constexpr NamedColour standardColours[] = {
    {"black", 0, 0, 0},       {"maroon", 128, 0, 0},     {"green", 0, 128, 0},
    {"olive", 128, 128, 0},   {"navy", 0, 0, 128},       {"purple", 128, 0, 128},
    {"teal", 0, 128, 128},    {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"red", 255, 0, 0},       {"lime", 0, 255, 0},       {"yellow", 255, 255, 0},
    {"blue", 0, 0, 255},      {"fuchsia", 255, 0, 255},  {"aqua", 0, 255, 255},
    {"white", 255, 255, 255},
};
// These two are positions in standardColours, so they must follow any reordering of that table.
// parseInk uses them to restrict two-colour pictures, and gridValues to turn white into a pixel
// value.
constexpr int black = 0;
constexpr int white = 15;

// What one character of the grid stands for: a colour, or (icons and cursors) the screen
// showing through, as it is or inverted.
struct Ink {
    // The colour is read only when the kind is Colour; for Screen and Inverse parseInk sets it to
    // 0 and gridValues tests the kind first.
    enum Kind { Colour, Screen, Inverse } kind;
    int colour; // index into standardColours
};

// Filled line by line by readPicture. An empty kind and a depth of 0 mean "not given yet", which
// checkPicture and the colour lines rely on. Once checkPicture has passed, there is at least one
// row, all rows are equally long and every character in them is in the legend.
struct Picture {
    std::string file;
    std::string kind; // "bitmap", "icon" or "cursor"
    std::string name; // a word, or digits for an integer name
    int depth = 0;
    bool hasHotSpot = false;
    int hotSpotX = 0, hotSpotY = 0;
    std::map<char, Ink> legend;
    std::vector<std::string> rows;

    bool isPointer() const { return kind != "bitmap"; }
    // Looking at the first character is enough, because isValidName refuses a name that begins
    // with a digit and goes on with anything else. The name must not be empty.
    bool hasIntegerName() const { return std::isdigit(static_cast<unsigned char>(name[0])); }
    // Needs at least one row, so checkPicture tests for empty rows before it asks for the width.
    // The width counts bytes: one char of the row is one pixel.
    int width() const { return static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()); }
    // The C++ name of the picture's data: kind and name, unique within one table.
    std::string symbol() const { return kind + name; }
};

// Ends the program with status 1, so callers need no path for going on after an error. It is
// called only while pictures are read and compared, before main opens an output, so a bad picture
// leaves earlier output files as they were.
[[noreturn]] void fail(const std::string& where, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), message.c_str());
    std::exit(1);
}

// The match is exact, so "Red" is not found. The result is also the pixel value in a
// sixteen-colour picture, for example 9 for "red".
int colourIndex(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(standardColours)); ++i) {
        if (name == standardColours[i].name) return i;
    }
    return -1;
}

// The first character decides which rule holds for the rest: "12" is an integer name, "a12" a
// word, and "12a" is refused. The length test comes before std::stol, which would throw on a
// number too long for a long; five digits are enough for 65535.
bool isValidName(const std::string& name) {
    if (name.empty()) return false;
    bool digits = std::isdigit(static_cast<unsigned char>(name[0]));
    for (char c : name) {
        bool ok = digits ? std::isdigit(static_cast<unsigned char>(c))
                         : std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        if (!ok) return false;
    }
    // An integer name is 1 to 65535: 0 would read as no name at all.
    return !digits || (name.size() <= 5 && std::stol(name) >= 1 && std::stol(name) <= 0xFFFF);
}

// Reads the picture's kind and depth, so both must be known before the first colour line;
// parseHeaderLine sees to that. With depth 4 the word "red" gives colour 9, with depth 1 it is an
// error, and "screen" is an error in a bitmap whatever its depth.
Ink parseInk(const Picture& picture, const std::string& word, const std::string& where) {
    if (word == "screen" || word == "inverse") {
        if (!picture.isPointer()) fail(where, "only icons and cursors show the screen");
        return {word == "screen" ? Ink::Screen : Ink::Inverse, 0};
    }
    int colour = colourIndex(word);
    if (colour < 0) fail(where, "unknown colour '" + word + "'");
    if (picture.depth == 1 && colour != black && colour != white) {
        fail(where, "a two-colour picture takes only black and white");
    }
    return {Ink::Colour, colour};
}

// One header line: "bitmap|icon|cursor NAME", "depth 1|4", "hotspot X Y" or "colour C INK".
void parseHeaderLine(Picture& picture, const std::string& line, const std::string& where) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "bitmap" || keyword == "icon" || keyword == "cursor") {
        picture.kind = keyword;
        if (!(words >> picture.name) || !isValidName(picture.name)) {
            fail(where, "a name is a word or a number from 1 to 65535");
        }
    } else if (keyword == "depth") {
        // A word that is no number makes the extraction fail, and a number other than 1 or 4 is
        // refused here, so the writers can treat "not 1" as sixteen colours.
        if (!(words >> picture.depth) || (picture.depth != 1 && picture.depth != 4)) {
            fail(where, "depth is 1 (two colours) or 4 (sixteen colours)");
        }
    } else if (keyword == "hotspot") {
        if (!(words >> picture.hotSpotX >> picture.hotSpotY)) fail(where, "hotspot X Y");
        picture.hasHotSpot = true;
    } else if (keyword == "colour") {
        std::string symbol, ink;
        // Kind and depth may come in either order, but parseInk judges an ink by both, so neither
        // may be missing here.
        if (picture.kind.empty() || picture.depth == 0) {
            fail(where, "the kind, name and depth come before the colours");
        }
        // Extraction skips white space, so a space can't be a legend character. The size is in
        // bytes, which also refuses a character that UTF-8 encodes in several.
        if (!(words >> symbol >> ink) || symbol.size() != 1) fail(where, "colour CHARACTER INK");
        if (picture.legend.count(symbol[0]) != 0) fail(where, "character given twice");
        picture.legend[symbol[0]] = parseInk(picture, ink, where);
    } else {
        fail(where, "unknown line '" + line + "'");
    }
}

// Tests what no single header line can show. The order matters: the rows must be known to exist
// before width() is used for the hot spot and rows[0] for the lengths.
void checkPicture(const Picture& picture) {
    const std::string& where = picture.file;
    if (picture.kind.empty()) fail(where, "no kind and name (bitmap, icon or cursor)");
    if (picture.depth == 0) fail(where, "no depth");
    if (picture.rows.empty()) fail(where, "no pixels");
    // Comparing the two truths catches both errors at once: a cursor without a hot spot, and a
    // bitmap or icon with one.
    if ((picture.kind == "cursor") != picture.hasHotSpot) {
        fail(where, "a cursor, and only a cursor, has a hot spot");
    }
    // The hot spot counts from 0, so a picture 32 pixels wide takes 0 to 31.
    if (picture.hasHotSpot && (picture.hotSpotX < 0 || picture.hotSpotX >= picture.width() ||
                               picture.hotSpotY < 0 || picture.hotSpotY >= picture.height())) {
        fail(where, "hot spot outside the picture");
    }
    // Equal lengths let writeGrid break its lines by width alone, and a full legend lets
    // gridValues use at() without a missing key. The row number in the message counts from 1 at
    // the first pixel row, not from the top of the file.
    for (int y = 0; y < picture.height(); ++y) {
        std::string row = where + ": pixel row " + std::to_string(y + 1);
        if (picture.rows[y].size() != picture.rows[0].size()) fail(row, "rows differ in length");
        for (char c : picture.rows[y]) {
            if (picture.legend.count(c) == 0) fail(row, std::string("'") + c + "' has no colour");
        }
    }
}

// The header lines, then "pixels", then one line per row. '#' starts a comment line in the
// header; in the grid it is a pixel like any other character.
Picture readPicture(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot be read");
    Picture picture;
    picture.file = path;
    std::string line;
    bool inGrid = false;
    // Every line is counted, comments and blank ones too, so that a message such as "house.txt:7"
    // names the line an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (inGrid) {
            // Empty lines are dropped, so a blank line at the end of the file adds no row. Nothing
            // leads back from the grid to the header: a "colour" line down here would be taken as
            // pixels.
            if (!line.empty()) picture.rows.push_back(line);
        } else if (line == "pixels") {
            inGrid = true;
        } else if (!line.empty() && line[0] != '#') {
            parseHeaderLine(picture, line, path + ":" + std::to_string(number));
        }
    }
    checkPicture(picture);
    return picture;
}

std::string fileName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A picture's grid as palette indices (pixels) or as mask bits.
std::vector<int> gridValues(const Picture& picture, bool mask) {
    // In a two-colour picture white is entry 1 of twoColours, not 15 as in the full palette.
    int whiteIndex = picture.depth == 1 ? 1 : white;
    std::vector<int> values;
    for (const std::string& row : picture.rows) {
        for (char c : row) {
            const Ink& ink = picture.legend.at(c);
            if (mask) {
                // Screen and Inverse both set the mask bit; the pixel value tells them apart. As
                // mask and pixel, a sixteen-colour icon gets 0 and 9 for red, 1 and 0 for screen,
                // 1 and 15 for inverse.
                values.push_back(ink.kind == Ink::Colour ? 0 : 1);
            } else if (ink.kind == Ink::Colour) {
                values.push_back(picture.depth == 1 ? (ink.colour == white ? 1 : 0) : ink.colour);
            } else {
                // Under the mask a black pixel keeps the screen and a white one inverts it.
                values.push_back(ink.kind == Ink::Inverse ? whiteIndex : 0);
            }
        }
    }
    return values;
}

// Writes one array element per pixel, unpacked, with one picture row to a line. With width 3,
// elements 0 and 3 start a line and elements 2 and 5 end one.
void writeGrid(std::ostream& out, const std::string& name, const std::vector<int>& values,
               int width) {
    out << "constexpr BYTE " << name << "[] = {\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i % width == 0 ? "    " : "") << values[i] << ",";
        out << (i % width == static_cast<std::size_t>(width - 1) ? "\n" : "");
    }
    out << "};\n";
}

// Gives, for a 32 by 32 sixteen-colour icon named 1, "{32, 32, 4, sixteenColours, icon1Pixels}".
// The values go by position, so their order must stay the one ImageResource takes.
std::string imageInitializer(const Picture& picture) {
    std::ostringstream out;
    out << "{" << picture.width() << ", " << picture.height() << ", " << picture.depth << ", "
        << (picture.depth == 1 ? "twoColours" : "sixteenColours") << ", " << picture.symbol()
        << "Pixels}";
    return out.str();
}

// Only the palettes some picture uses, since an unused one would not compile cleanly.
void writePalettes(std::ostream& out, const std::vector<Picture>& pictures) {
    // The conditional below yields one of the two variables itself, so a single assignment sets
    // the flag that fits the picture's depth.
    bool two = false, sixteen = false;
    for (const Picture& picture : pictures)
        (picture.depth == 1 ? two : sixteen) = true;
    // Black first, then white, to agree with the 0 and 1 that gridValues writes.
    if (two) out << "constexpr COLORREF twoColours[] = {RGB(0, 0, 0), RGB(255, 255, 255)};\n";
    if (!sixteen) return;
    out << "constexpr COLORREF sixteenColours[] = {\n";
    for (const NamedColour& c : standardColours) {
        out << "    RGB(" << c.red << ", " << c.green << ", " << c.blue << "), // " << c.name
            << "\n";
    }
    out << "};\n";
}

// Palettes come first, then grids, then the resources that point to them, since each name must be
// declared before it is used. Palettes and grids go into an unnamed namespace, private to the
// generated file; the resources stay outside it, where the header's declarations can reach them.
void writeSource(const std::string& path, const std::string& headerName, const std::string& space,
                 const std::vector<Picture>& pictures) {
    std::ofstream out(path);
    out << "// Generated by gen_art from the pictures' text files: edit those, not this.\n"
        << "#include \"" << headerName << "\"\n\n"
        << "namespace " << space << " {\nnamespace {\n\n";
    writePalettes(out, pictures);
    for (const Picture& picture : pictures) {
        out << "\n// " << fileName(picture.file) << "\n";
        writeGrid(out, picture.symbol() + "Pixels", gridValues(picture, false), picture.width());
        if (picture.isPointer()) {
            writeGrid(out, picture.symbol() + "Mask", gridValues(picture, true), picture.width());
        }
    }
    out << "\n} // namespace\n\n";
    for (const Picture& picture : pictures) {
        if (picture.isPointer()) {
            // A const object at namespace scope is private to its file unless declared extern, and
            // the header's table takes its address from elsewhere. An icon gets hot spot 0, 0, the
            // default that checkPicture leaves as the only possibility.
            out << "extern const PointerImageResource " << picture.symbol() << " = {"
                << imageInitializer(picture) << ", " << picture.symbol() << "Mask, "
                << picture.hotSpotX << ", " << picture.hotSpotY << "};\n";
        } else {
            out << "extern const ImageResource " << picture.symbol() << " = "
                << imageInitializer(picture) << ";\n";
        }
    }
    out << "\n} // namespace " << space << "\n";
}

std::string kindEnumerator(const Picture& picture) {
    if (picture.kind == "bitmap") return "ResourceKind::Bitmap";
    return picture.kind == "icon" ? "ResourceKind::Icon" : "ResourceKind::Cursor";
}

// The declarations go before the table because its rows take the pictures' addresses. The table is
// inline so that several source files can include the header and share one definition.
void writeHeader(const std::string& path, const std::string& space,
                 const std::vector<Picture>& pictures) {
    std::ofstream out(path);
    out << "// Generated by gen_art from the pictures' text files: edit those, not this.\n"
        << "#pragma once\n\n#include <platform/resource.h>\n\n"
        << "namespace " << space << " {\n\n";
    for (const Picture& picture : pictures) {
        out << "extern const " << (picture.isPointer() ? "PointerImageResource " : "ImageResource ")
            << picture.symbol() << ";\n";
    }
    out << "\ninline constexpr ResourceEntry entries[] = {\n";
    for (const Picture& picture : pictures) {
        out << "    {" << kindEnumerator(picture) << ", ";
        // Icon 7 becomes "nullptr, 7" and icon house becomes "\"house\", 0": the half that isn't
        // used is null or zero. isValidName lets no quote or backslash through, so the name needs
        // no escaping.
        if (picture.hasIntegerName()) {
            out << "nullptr, " << picture.name;
        } else {
            out << "\"" << picture.name << "\", 0";
        }
        out << ", &" << picture.symbol() << "},\n";
    }
    out << "};\n\n} // namespace " << space << "\n";
}

std::string upperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Names are found without regard to case, so two pictures of one kind must differ beyond it.
void checkUniqueNames(const std::vector<Picture>& pictures) {
    // Maps kind and capitalised name to the file that first used them. "House" and "HOUSE" clash
    // as two icons, while an icon and a bitmap may share a name.
    std::map<std::string, std::string> seen;
    for (const Picture& picture : pictures) {
        std::string key = picture.kind + " " + upperCase(picture.name);
        // emplace leaves an existing entry alone, so on a clash the iterator leads to the earlier
        // file, which the message names.
        auto [it, added] = seen.emplace(key, picture.file);
        if (!added) fail(picture.file, "same " + picture.kind + " name as " + it->second);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Five arguments mean at least one picture; with none, the generated entries array would have
    // no elements, which C++ does not allow.
    if (argc < 5) {
        std::fprintf(stderr, "usage: gen_art NAMESPACE OUTPUT.cpp OUTPUT.h PICTURE.txt...\n");
        return 2;
    }
    // Every picture is read and checked before the first output file is opened.
    std::vector<Picture> pictures;
    for (int i = 4; i < argc; ++i)
        pictures.push_back(readPicture(argv[i]));
    checkUniqueNames(pictures);
    // The source includes the header by its bare file name, so the two outputs belong in one
    // directory or the header's directory on the include path.
    writeSource(argv[2], fileName(argv[3]), argv[1], pictures);
    writeHeader(argv[3], argv[1], pictures);
    return 0;
}
