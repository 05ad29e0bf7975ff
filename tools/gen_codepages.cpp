// Writes the code page tables of the platform as C++ source, asking glibc's iconv for every
// byte value, and its C.UTF-8 locale for the case of OEM letters, so that no table is typed
// by hand and none depends on the machine the program runs on.
//
// Usage: gen_codepages OUTPUT.cpp
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <iconv.h>
#include <locale.h>
#include <string>

namespace {

// One character through iconv; returns false when iconv has no conversion for it.
bool convert(const char* to, const char* from, const char* in, size_t inLength, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char buffer[16];
    char* inPtr = const_cast<char*>(in);
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t result = iconv(cd, &inPtr, &inLength, &outPtr, &outLeft);
    bool ok = result != static_cast<size_t>(-1) && inLength == 0;
    if (ok) {
        // Flush any shift state.
        ok = iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
    }
    iconv_close(cd);
    // A transliteration that gives several characters or a question mark is no best fit.
    if (ok) out.assign(buffer, static_cast<size_t>(outPtr - buffer));
    return ok;
}

// The Unicode code point of one byte of a code page; the byte's own value (a C1 control)
// where the code page leaves the byte undefined.
unsigned toUnicode(const char* codePage, int byte) {
    char in = static_cast<char>(byte);
    std::string out;
    if (!convert("UTF-32LE", codePage, &in, 1, out) || out.size() != 4) return byte;
    return static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
           static_cast<unsigned char>(out[2]) << 16 | static_cast<unsigned>(out[3]) << 24;
}

// The byte of the other code page for one code point: the exact one, else iconv's
// transliteration when it is one character, else '?'.
int bestFit(const char* codePage, unsigned codePoint, bool& exact) {
    char in[4] = {static_cast<char>(codePoint & 0xFF), static_cast<char>((codePoint >> 8) & 0xFF),
                  static_cast<char>((codePoint >> 16) & 0xFF),
                  static_cast<char>((codePoint >> 24) & 0xFF)};
    std::string out;
    exact = convert(codePage, "UTF-32LE", in, 4, out) && out.size() == 1;
    if (exact) return static_cast<unsigned char>(out[0]);
    std::string translit = std::string(codePage) + "//TRANSLIT";
    if (convert(translit.c_str(), "UTF-32LE", in, 4, out) && out.size() == 1) {
        return static_cast<unsigned char>(out[0]);
    }
    return '?';
}

// The byte of code page 437 for a code point, or -1 when the page has none.
int oemByte(const unsigned* oemUnicode, unsigned codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    for (int b = 0x80; b < 256; ++b) {
        if (oemUnicode[b] == codePoint) return b;
    }
    return -1;
}

// The capital of every OEM byte within code page 437, -1 where the page lacks it. Case is
// Unicode's rule, as the C.UTF-8 locale of the build machine's glibc holds it, and never the
// locale of whoever runs the program: DOS names, and so the aliases made from them, must
// come out the same on every machine. false when that locale is missing.
bool oemCapitals(const unsigned* oemUnicode, int* upper) {
    locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (unicode == locale_t{}) return false;
    for (int b = 0; b < 256; ++b) {
        auto capital =
            static_cast<unsigned>(towupper_l(static_cast<wint_t>(oemUnicode[b]), unicode));
        upper[b] = oemByte(oemUnicode, capital);
    }
    freelocale(unicode);
    return true;
}

void writeUnicodeTable(FILE* f, const char* name, const unsigned* table) {
    std::fprintf(f, "const char32_t %s[256] = {\n", name);
    for (int i = 0; i < 256; ++i) {
        std::fprintf(f, "0x%04X,%s", table[i], i % 8 == 7 ? "\n" : " ");
    }
    std::fprintf(f, "};\n\n");
}

void writeByteTable(FILE* f, const char* name, const int* table) {
    std::fprintf(f, "const unsigned char %s[256] = {\n", name);
    for (int i = 0; i < 256; ++i) {
        std::fprintf(f, "0x%02X,%s", table[i], i % 16 == 15 ? "\n" : " ");
    }
    std::fprintf(f, "};\n\n");
}

void writeSignedTable(FILE* f, const char* name, const int* table) {
    std::fprintf(f, "const short %s[256] = {\n", name);
    for (int i = 0; i < 256; ++i) {
        std::fprintf(f, "%d,%s", table[i], i % 16 == 15 ? "\n" : " ");
    }
    std::fprintf(f, "};\n\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_codepages OUTPUT.cpp\n");
        return 2;
    }
    std::setlocale(LC_ALL, "C.UTF-8");
    unsigned ansiUnicode[256];
    unsigned oemUnicode[256];
    int ansiToOem[256];
    int oemToAnsi[256];
    for (int b = 0; b < 256; ++b) {
        ansiUnicode[b] = toUnicode("CP1252", b);
        oemUnicode[b] = toUnicode("IBM437", b);
    }
    for (int b = 0; b < 256; ++b) {
        bool exact = false;
        ansiToOem[b] = bestFit("IBM437", ansiUnicode[b], exact);
        oemToAnsi[b] = bestFit("CP1252", oemUnicode[b], exact);
    }
    int oemUpper[256];
    if (!oemCapitals(oemUnicode, oemUpper)) {
        std::fprintf(stderr, "gen_codepages: glibc's C.UTF-8 locale is missing; it gives the "
                             "case rule of DOS names\n");
        return 1;
    }
    FILE* f = std::fopen(argv[1], "w");
    if (f == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(f, "// Generated by tools/gen_codepages.cpp from glibc's iconv. Do not edit.\n");
    std::fprintf(f, "#include \"codepage/codepage.h\"\n\nnamespace codepage::tables {\n\n");
    writeUnicodeTable(f, "ansiUnicode", ansiUnicode);
    writeUnicodeTable(f, "oemUnicode", oemUnicode);
    writeByteTable(f, "ansiToOem", ansiToOem);
    writeByteTable(f, "oemToAnsi", oemToAnsi);
    writeSignedTable(f, "oemUpper", oemUpper);
    std::fprintf(f, "} // namespace codepage::tables\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
