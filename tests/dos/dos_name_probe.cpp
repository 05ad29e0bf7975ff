// Prints what the DOS name rules make of every OEM byte and of each host name given, and
// whether the C.UTF-8 locale is there: a test runs it with and without the host's locales
// and compares.
#include "dos/dos_names.h"

#include <locale.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

void printHex(std::string_view bytes) {
    for (char c : bytes)
        std::printf("%02X", static_cast<unsigned char>(c));
}

} // namespace

int main(int argc, char** argv) {
    locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    std::printf("C.UTF-8 %s\n", unicode != locale_t{} ? "present" : "missing");
    if (unicode != locale_t{}) freelocale(unicode);
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::printf("%02X ", b);
        printHex(dosname::upperCaseOem(byte));
        std::printf(" %s\n", dosname::isValidShortName(byte) ? "name" : "-");
    }
    for (int i = 1; i < argc; ++i) {
        std::printf("%s: ", argv[i]);
        if (std::optional<std::string> plain = dosname::plainShortName(argv[i])) printHex(*plain);
        std::printf(" ");
        printHex(dosname::aliasName(argv[i]));
        std::printf("\n");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
