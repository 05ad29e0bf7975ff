// DOS names depend on the host name alone: the same on a machine without the C.UTF-8 locale,
// where a case rule taken from the machine would fall back to another.
#include "common/dos_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string>

namespace {

// Names whose DOS names upper-case letters beyond ASCII.
const char* const probedNames[] = {"ça.txt", "élan.doc", "ça va bien.txt", "Ärger im Büro.doc"};

std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t count; (count = ::read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(count));
    return text;
}

// What the probe prints, run in a child; with hiddenLocales the child first covers the host's
// locales with an empty file system. nullopt when that cannot be set up.
std::optional<std::string> probe(bool hiddenLocales) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    auto run = [&] {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::execl(DOS_NAME_PROBE, DOS_NAME_PROBE, probedNames[0], probedNames[1], probedNames[2],
                probedNames[3], nullptr);
        return false;
    };
    std::optional<bool> ran = hiddenLocales
                                  ? dos_testing::runWithTmpfsAt("/usr/lib/locale", run)
                                  : dos_testing::detail::runInChild([] { return true; }, run);
    ::close(pipeEnds[1]);
    std::string output = readAll(pipeEnds[0]);
    ::close(pipeEnds[0]);
    if (!ran || !*ran) return std::nullopt;
    return output;
}

TEST(DosNameCase, IsTheSameWithoutTheHostsLocales) {
    std::optional<std::string> usual = probe(false);
    ASSERT_TRUE(usual.has_value());
    std::optional<std::string> withoutLocales = probe(true);
    if (!withoutLocales) GTEST_SKIP() << "no private mount to hide the host's locales";
    const std::string missing = "C.UTF-8 missing\n";
    if (!withoutLocales->starts_with(missing)) GTEST_SKIP() << "the locale was not hidden";

    const std::string rules = usual->substr(usual->find('\n') + 1);
    EXPECT_EQ(withoutLocales->substr(missing.size()), rules);
    // c cedilla is 0x87 in code page 437, its capital 0x80.
    EXPECT_NE(rules.find("87 80 -\n"), std::string::npos);
    EXPECT_NE(rules.find("ça.txt: 80412E545854 "), std::string::npos);
}

} // namespace
