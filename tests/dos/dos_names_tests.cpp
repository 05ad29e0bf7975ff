/*
 * Checks how host names become DOS 8.3 names in code page 437: one name at a time, then for a
 * whole directory, and last how patterns pick names. The directory tests take plainShortName and
 * aliasName as the reference, since the table tests before them pin both, and ask assignShortNames
 * to combine them without duplicates. assignMap turns its index-matched result into a map by host
 * name, while assignAndCheck adds the checks that hold for any directory. The random tests seed
 * their generator with a constant, so a failure repeats with the same standard library.
 */
#include "dos/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <unordered_map>

namespace {

using dosname::aliasName;
using dosname::assignShortNames;
using dosname::isDeviceName;
using dosname::isValidShortName;
using dosname::matchesPattern;
using dosname::plainShortName;

struct PlainCase {
    std::string host;
    std::optional<std::string> plain; // OEM bytes; nullopt: the name needs an alias
};

TEST(PlainShortName, ShowsValidNamesUpperCasedAndRefusesTheRest) {
    // Some literals are split in two because a hex escape takes every hex digit after it: "\x9f"
    // followed directly by "e" would read as \x9fe, too large for a char.
    const PlainCase cases[] = {
        {"readme.txt", "README.TXT"},
        {"README", "README"},
        {"a", "A"},
        {"abcdefgh.txt", "ABCDEFGH.TXT"},
        {"a~1.txt", "A~1.TXT"},
        {"it's(1)!.$$$", "IT'S(1)!.$$$"},
        {"caf\xc3\xa9.txt", "CAF\x90.TXT"}, // e acute upper-cases to E acute (0x90)
        {"se\xc3\xb1or", "SE\xa5OR"},       // n tilde to N tilde
        {"stra\xc3\x9f"
         "e",
         "STRA\xe1"
         "E"}, // sharp s has no capital and stays
        {"com0", "COM0"},
        {"lpt10", "LPT10"},
        {"console", "CONSOLE"},
        {"abcdefghi", std::nullopt}, // base too long
        {"a.txtx", std::nullopt},    // extension too long
        {"readme.", std::nullopt},   // empty extension
        {"a.b.c", std::nullopt},     // two dots
        {".bashrc", std::nullopt},   // leading dot
        {".", std::nullopt},
        {"", std::nullopt},
        {"my file", std::nullopt}, // blank
        {"a+b", std::nullopt},
        {"a,b", std::nullopt},
        {"a;b", std::nullopt},
        {"a=b", std::nullopt},
        {"a[1]", std::nullopt},
        {"x]", std::nullopt},
        {"back\\sl", std::nullopt},
        {"say\"hi", std::nullopt},
        {"a<b>", std::nullopt},
        {"a|b", std::nullopt},
        {"a:b", std::nullopt},
        {"a*", std::nullopt},
        {"a?", std::nullopt},
        {"tab\tx", std::nullopt},           // control character
        {"\xff\xfe", std::nullopt},         // not UTF-8
        {"caf\xc3", std::nullopt},          // truncated sequence
        {"\xc1\x81", std::nullopt},         // overlong 'A'
        {"\xed\xa0\x80", std::nullopt},     // surrogate
        {"na\xc3\xafve", std::nullopt},     // i diaeresis: 437 lacks its capital
        {"\xc3\xa2me", std::nullopt},       // a circumflex: likewise
        {"\xc2\xb5s", std::nullopt},        // micro sign: capital is Greek Mu, not in 437
        {"\xe6\x97\xa5.txt", std::nullopt}, // CJK: not in 437
        {"\xe2\x82\xac", std::nullopt},     // euro sign: not in 437
        {"\xe2\x94\x80", std::nullopt},     // box drawing: in 437, not in ANSI
        {"\xcf\x83", std::nullopt},         // sigma: in 437, not in ANSI
        {"a\xc2\xa0"
         "b",
         std::nullopt},        // non-breaking blank
        {"con", std::nullopt}, // device names, any case, any extension
        {"CON.TXT", std::nullopt},
        {"Nul", std::nullopt},
        {"aux.c", std::nullopt},
        {"prn", std::nullopt},
        {"com1", std::nullopt},
        {"LPT9.DOC", std::nullopt},
    };
    for (const PlainCase& c : cases) {
        std::optional<std::string> plain = plainShortName(c.host);
        // Comparing the optionals whole means an unexpected name fails just as a missing one does,
        // without dereferencing either.
        EXPECT_EQ(plain, c.plain) << "host name \"" << c.host << "\"";
        if (plain) {
            // Ties the two functions together: what plainShortName returns must itself pass
            // isValidShortName, which refuses lower case and letters such as 0x83 whose capital
            // the code page lacks.
            EXPECT_TRUE(isValidShortName(*plain)) << *plain;
        }
    }
}

TEST(ShortNameRules, ValidityAndDeviceNames) {
    EXPECT_TRUE(isValidShortName("A"));
    EXPECT_TRUE(isValidShortName("ABCDEFGH.TXT"));
    EXPECT_TRUE(isValidShortName("\x90T\x90"));  // E acute, upper case
    EXPECT_FALSE(isValidShortName("\x82T\x82")); // e acute, lower case
    EXPECT_FALSE(isValidShortName("\x83"));      // a circumflex: no capital in 437
    EXPECT_FALSE(isValidShortName("\xc4"));      // box drawing: does not round-trip
    EXPECT_FALSE(isValidShortName("readme"));
    EXPECT_FALSE(isValidShortName("."));
    EXPECT_FALSE(isValidShortName(".."));
    EXPECT_FALSE(isValidShortName(".TXT"));
    EXPECT_FALSE(isValidShortName("A."));
    // The length is given because a view made from the bare literal would end at the NUL and test
    // "A", which is valid.
    EXPECT_FALSE(isValidShortName(std::string_view("A\0B", 3)));

    EXPECT_TRUE(isDeviceName("CON"));
    // Unlike isValidShortName, this check ignores case and looks only at the part before the dot,
    // even when nothing follows the dot.
    EXPECT_TRUE(isDeviceName("con.txt"));
    EXPECT_TRUE(isDeviceName("Com7.X"));
    EXPECT_TRUE(isDeviceName("LPT1."));
    // COM0 and COM10 are ordinary names, and so are names that merely begin or end with CON.
    EXPECT_FALSE(isDeviceName("COM0"));
    EXPECT_FALSE(isDeviceName("COM10"));
    EXPECT_FALSE(isDeviceName("CONX"));
    EXPECT_FALSE(isDeviceName("XCON.TXT"));
}

// The shape is up to two usable characters of the base, '~' and five hash digits, which together
// fill the eight characters of a DOS base, then up to three characters of extension. Characters
// DOS refuses are dropped before the two are taken, so "a b.c d" starts with AB. A leading dot
// starts no extension, so ".bashrc" gives BA. An extension with nothing usable in it disappears
// together with its dot.
TEST(AliasName, IsAValidShortNameKeepingPrefixAndExtension) {
    // Each host name with the alias it must fit: '#' stands for one digit of the hash.
    const std::pair<std::string, std::string> cases[] = {
        {"longfilename.txt", "LO~#####.TXT"},
        {"Quarterly report.html", "QU~#####.HTM"},
        {".bashrc", "BA~#####"},
        {"..hidden.c", "HI~#####.C"},
        {"archive.tar.gz", "AR~#####.GZ"},
        {"a b.c d", "AB~#####.CD"},
        {"\xe6\x97\xa5\xe6\x9c\xac.txt", "~#####.TXT"},
        {"\xff\xfe.doc", "~#####.DOC"},
        {"x.\xe2\x82\xac", "X~#####"},
        {"caf\xc3\xa9-menu", "CA~#####"},
        {"\xc3\xa9t\xc3\xa9", "\x90T~#####"},
        {"con", "CO~#####"},
        {"[1]", "1~#####"},
        {"", "~#####"},
    };
    for (const auto& [host, shape] : cases) {
        // Later attempts must keep the same shape, because assignShortNames hands them out when
        // the first alias is taken.
        for (unsigned attempt : {0u, 1u, 7u}) {
            std::string alias = aliasName(host, attempt);
            // Fatal on purpose: the loop below indexes alias by positions of shape, which would
            // run past the end of a shorter alias.
            ASSERT_EQ(alias.size(), shape.size()) << host << " -> " << alias;
            for (std::size_t i = 0; i < shape.size(); ++i) {
                if (shape[i] != '#') {
                    EXPECT_EQ(alias[i], shape[i]) << host << " -> " << alias;
                }
            }
            EXPECT_TRUE(isValidShortName(alias)) << alias;
            EXPECT_FALSE(isDeviceName(alias)) << alias;
            EXPECT_EQ(alias, aliasName(host, attempt));
        }
        // A new attempt has to change the hash digits, or a name whose alias is taken could never
        // get away from the collision.
        EXPECT_NE(aliasName(host, 0), aliasName(host, 1)) << host;
    }
}

// An alias must mean the same file from one run of the program to the next, so the hash may
// never change with the build or the platform.
TEST(AliasName, IsTheSameInEveryBuild) {
    // These literals pin the hash, its digits and the way the attempt enters it. The other alias
    // tests compare aliasName with itself and would still pass if any of these changed.
    EXPECT_EQ(aliasName("longfilename.txt"), "LO~M67TA.TXT");
    EXPECT_EQ(aliasName("longfilename.txt", 1), "LO~H5LD6.TXT");
}

TEST(AliasName, RarelyCollidesAmongTenThousandNamesSharingAPrefix) {
    std::set<std::string> aliases;
    const int count = 10000;
    for (int i = 0; i < count; ++i) {
        // All these names share their prefix and extension, so two aliases are equal exactly when
        // their hash digits are, and the size of the set shows the collisions. Ten thousand names
        // make about 50 million pairs over 2^25, some 33.5 million, hash values.
        aliases.insert(aliasName("Holiday photos 2023 - " + std::to_string(i) + ".jpeg"));
    }
    // 25 bits of hash give about 1.5 collisions here; 20 bits would give about 50.
    EXPECT_GE(aliases.size(), static_cast<std::size_t>(count - 8));
}

// ---- One directory ----

std::map<std::string, std::string> assignMap(const std::vector<std::string>& hosts,
                                             std::vector<std::string>* ambiguous = nullptr) {
    // names[i] belongs to hosts[i]. Callers pass distinct host names; of two equal ones the map
    // would keep only the later result.
    std::vector<std::string> names = assignShortNames(hosts, ambiguous);
    std::map<std::string, std::string> byHost;
    for (std::size_t i = 0; i < hosts.size(); ++i)
        byHost[hosts[i]] = names[i];
    return byHost;
}

TEST(AssignShortNames, CaseCollisionsKeepTheExactNameOrMakeThePlainNameAmbiguous) {
    std::vector<std::string> ambiguous;
    // README.TXT is already its own plain name, so it keeps that name and the other two spellings
    // take aliases. The plain name still means a single entry, hence nothing is ambiguous.
    auto names = assignMap({"readme.txt", "README.TXT", "ReadMe.txt", "notes"}, &ambiguous);
    EXPECT_EQ(names["README.TXT"], "README.TXT");
    EXPECT_EQ(names["readme.txt"], aliasName("readme.txt"));
    EXPECT_EQ(names["ReadMe.txt"], aliasName("ReadMe.txt"));
    EXPECT_EQ(names["notes"], "NOTES");
    EXPECT_TRUE(ambiguous.empty());

    // No host name here is spelled README.TXT, so neither spelling has a better claim: both take
    // aliases and the plain name is reported. NOTES has an exact owner and is not reported.
    names = assignMap({"readme.txt", "ReadMe.txt", "Notes", "NOTES"}, &ambiguous);
    EXPECT_EQ(names["readme.txt"], aliasName("readme.txt"));
    EXPECT_EQ(names["ReadMe.txt"], aliasName("ReadMe.txt"));
    EXPECT_EQ(names["NOTES"], "NOTES");
    EXPECT_EQ(ambiguous, std::vector<std::string>{"README.TXT"});

    // Upper-casing beyond ASCII collides the same way.
    names = assignMap({"caf\xc3\xa9", "CAF\xc3\x89"}, &ambiguous);
    EXPECT_EQ(names["CAF\xc3\x89"], "CAF\x90");
    EXPECT_EQ(names["caf\xc3\xa9"], aliasName("caf\xc3\xa9"));
}

TEST(AssignShortNames, AnAliasYieldsToAPlainNameThatEqualsIt) {
    std::string alias = aliasName("longfilename.txt");
    const std::string& hostWithThatName = alias;        // exact: keeps its name
    std::string lowerCaseTwin = "lo" + alias.substr(2); // not exact, but unique
    auto names = assignMap({"longfilename.txt", hostWithThatName});
    EXPECT_EQ(names[hostWithThatName], alias);
    // Plain names go before aliases even when the long name is listed first, so longfilename.txt
    // gives up LO~M67TA.TXT and moves to attempt 1, LO~H5LD6.TXT.
    EXPECT_EQ(names["longfilename.txt"], aliasName("longfilename.txt", 1));

    names = assignMap({"longfilename.txt", lowerCaseTwin});
    // "lo~M67TA.TXT" upper-cases to the alias. It is the only host name with that plain name, so
    // it gets it ahead of the alias.
    EXPECT_EQ(names[lowerCaseTwin], alias);
    EXPECT_EQ(names["longfilename.txt"], aliasName("longfilename.txt", 1));
}

// Two host names whose first aliases are equal, found by search.
std::pair<std::string, std::string> collidingPair() {
    // Maps each alias to the first host name that produced it.
    std::unordered_map<std::string, std::string> seen;
    // The loop needs no bound: five hash digits of 5 bits allow 2^25 aliases for this prefix and
    // extension, so one must repeat. With an evenly spread hash that takes about seven thousand
    // candidates on average.
    for (int i = 0;; ++i) {
        std::string host = "collision candidate " + std::to_string(i) + ".txt";
        auto [it, fresh] = seen.emplace(aliasName(host), host);
        // emplace left the earlier entry in place, so it->second is the other host name. The two
        // are ordered as strings, not by number: "candidate 10" comes before "candidate 9".
        if (!fresh) return {std::min(it->second, host), std::max(it->second, host)};
    }
}

TEST(AssignShortNames, ACollisionOfAliasesGoesToTheSmallerHostName) {
    auto [smaller, larger] = collidingPair();
    // Without this the expectations below could hold for a pair that never collided.
    ASSERT_EQ(aliasName(smaller), aliasName(larger));
    // Both input orders are tried, so a rule of first come, first served would fail one of them.
    for (const auto& hosts :
         {std::vector<std::string>{smaller, larger}, std::vector<std::string>{larger, smaller}}) {
        auto names = assignMap(hosts);
        EXPECT_EQ(names[smaller], aliasName(smaller));
        EXPECT_EQ(names[larger], aliasName(larger, 1));
    }
}

// ---- Stability while neighbours come and go ----

// Names of every kind a real directory holds, with many collisions of case and prefix.
std::vector<std::string> namePool(std::mt19937& random) {
    std::vector<std::string> pool;
    // None of these fits 8.3 and all begin alike, so their aliases differ in the hash digits
    // alone.
    for (int i = 0; i < 2500; ++i) {
        pool.push_back("Quarterly report 2024 draft " + std::to_string(i) + ".docx");
    }
    // Each number gives a lower-case name and its exact upper-case twin, and every third a further
    // spelling. Which of them are in the directory decides whether note5.txt shows as NOTE5.TXT or
    // as an alias.
    for (int i = 0; i < 600; ++i) {
        std::string base = "note" + std::to_string(i);
        pool.push_back(base + ".txt");
        pool.push_back("NOTE" + std::to_string(i) + ".TXT");
        if (i % 3 == 0) pool.push_back("Note" + std::to_string(i) + ".txt");
    }
    for (int i = 0; i < 600; ++i)
        pool.push_back(std::string("F") + std::to_string(i) + "~1.DAT");
    std::uniform_int_distribution<int> length(1, 20);
    // NUL is left out here and '/' is replaced below, since a host file name can hold neither.
    // Many of the resulting names are not valid UTF-8.
    std::uniform_int_distribution<int> byte(1, 255);
    for (int i = 0; i < 1500; ++i) {
        std::string name;
        for (int n = length(random); n > 0; --n) {
            char c = static_cast<char>(byte(random));
            name.push_back(c == '/' ? 'x' : c);
        }
        // Directories list these two themselves; they are not entries that could be given a name.
        if (name != "." && name != "..") pool.push_back(name);
    }
    // Host names that take the very alias another pool name wants.
    for (int i = 0; i < 20; ++i)
        pool.push_back(aliasName(pool[static_cast<std::size_t>(i) * 7]));
    // unique drops only equal neighbours, so the sort must come first. Short random names may
    // repeat, and a directory cannot hold the same host name twice.
    std::sort(pool.begin(), pool.end());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    return pool;
}

// A host name's DOS name is under the collision rule when another host name shares its plain
// name or when it had to take an alias past attempt 0.
bool underCollisionRule(const std::string& host, const std::string& dosName,
                        const std::map<std::string, int>& plainCounts) {
    // plainCounts must come from the directory that held this host name: at() throws for a plain
    // name that was not counted there.
    std::optional<std::string> plain = plainShortName(host);
    if (plain && plainCounts.at(*plain) > 1) return true;
    // An empty optional differs from any string, so a host name without a plain name is judged by
    // its alias alone. For longfilename.txt, LO~M67TA.TXT gives false and LO~H5LD6.TXT, the alias
    // of attempt 1, gives true.
    return dosName != plain && dosName != aliasName(host, 0);
}

// What one assignment gave, kept so that the next round can be compared with it.
struct DirectoryState {
    std::map<std::string, std::string> dosNameOf; // host name -> DOS name
    // Plain name -> how many host names in the directory upper-case to it; those without a plain
    // name are not counted.
    std::map<std::string, int> plainCounts;
};

DirectoryState assignAndCheck(const std::set<std::string>& directory, std::mt19937& random) {
    std::vector<std::string> hosts(directory.begin(), directory.end());
    // The set hands out its names sorted. Shuffling them gives each call another order, so a
    // result that depended on order would show up as unexplained changes between rounds.
    std::shuffle(hosts.begin(), hosts.end(), random);
    std::vector<std::string> ambiguous;
    std::vector<std::string> names = assignShortNames(hosts, &ambiguous);
    DirectoryState state;
    std::map<std::string, std::string> hostOf;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        EXPECT_TRUE(isValidShortName(names[i])) << names[i];
        EXPECT_FALSE(isDeviceName(names[i])) << names[i];
        // emplace refuses a key that is already there, which catches two host names with one DOS
        // name.
        EXPECT_TRUE(hostOf.emplace(names[i], hosts[i]).second) << "twice: " << names[i];
        state.dosNameOf[hosts[i]] = names[i];
        if (auto plain = plainShortName(hosts[i])) ++state.plainCounts[*plain];
    }
    for (const std::string& name : ambiguous) {
        EXPECT_FALSE(hostOf.contains(name)) << "an ambiguous name names an entry: " << name;
        // A name that was never counted is inserted here as 0 and so fails the check too.
        EXPECT_GT(state.plainCounts[name], 1);
    }
    return state;
}

// Simulates a directory whose entries come and go, and compares each host name's DOS name before
// and after a round. A change is accepted only if a collision in one of the two states accounts
// for it.
TEST(AssignShortNames, EveryStayingEntryKeepsItsNameUnlessItCollides) {
    std::mt19937 random(20240611);
    const std::vector<std::string> pool = namePool(random);
    std::set<std::string> directory;
    // Both ends of the distribution are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    // Picks may repeat and the set ignores repeats, so this runs until 3000 distinct names are in.
    // It ends only because the pool, with about six thousand names, is larger than that.
    while (directory.size() < 3000)
        directory.insert(pool[pick(random)]);
    DirectoryState before = assignAndCheck(directory, random);

    int kept = 0;
    int changedByCollision = 0;
    int changedByAliasCollision = 0;
    for (int round = 0; round < 150; ++round) {
        for (int n = 0; n < 25; ++n) {
            // Inserting before erasing keeps the directory non-empty for the remainder below. A
            // pick that is already present adds nothing while one entry still goes, so the
            // directory slowly shrinks over the rounds.
            directory.insert(pool[pick(random)]);
            auto victim =
                std::next(directory.begin(), static_cast<long>(pick(random) % directory.size()));
            directory.erase(victim);
        }
        DirectoryState after = assignAndCheck(directory, random);
        for (const auto& [host, oldName] : before.dosNameOf) {
            auto now = after.dosNameOf.find(host);
            // The entry left the directory in this round, so it has no name to compare. Newcomers
            // are not looked at, as they have no earlier name.
            if (now == after.dosNameOf.end()) continue;
            if (now->second == oldName) {
                ++kept;
                continue;
            }
            // Both states count, because a collision may begin or end in this round. When
            // NOTE5.TXT joins note5.txt, the count of the plain name goes from 1 to 2 and only the
            // later state explains the new alias; when it leaves, only the earlier one does.
            bool explained = underCollisionRule(host, oldName, before.plainCounts) ||
                             underCollisionRule(host, now->second, after.plainCounts);
            EXPECT_TRUE(explained) << "\"" << host << "\" went from " << oldName << " to "
                                   << now->second << " without a collision";
            // Counts every change, including those counted again below.
            ++changedByCollision;
            std::optional<std::string> plain = plainShortName(host);
            // No other spelling shared the plain name in either state, so the change came from an
            // alias taken or set free by a neighbour. The host name was in both directories, so
            // both counts exist.
            if (!plain || (before.plainCounts[*plain] == 1 && after.plainCounts[*plain] == 1)) {
                ++changedByAliasCollision;
            }
        }
        // Each round is compared with the one before it, not with the starting directory.
        before = std::move(after);
    }
    // Puts the counts into the test report, where they can be read when the limits below need
    // changing.
    RecordProperty("kept", kept);
    RecordProperty("changedByCollision", changedByCollision);
    RecordProperty("changedByAliasCollision", changedByAliasCollision);
    // Case collisions come and go by design in this pool; aliases lost to a neighbour's
    // alias or plain name must stay rare.
    EXPECT_GT(kept, 300000);
    // Allows one such change for every 2000 kept names: with 300000 kept, the limit is 150.
    EXPECT_LT(changedByAliasCollision, kept / 2000);
}

TEST(AssignShortNames, DoesNotDependOnTheOrderOfTheNames) {
    std::mt19937 random(7);
    std::vector<std::string> pool = namePool(random);
    auto [smaller, larger] = collidingPair();
    // Adds a pair that surely collides on the first alias, so the tie between them is settled
    // again in every order.
    pool.push_back(smaller);
    pool.push_back(larger);
    std::map<std::string, std::string> reference = assignMap(pool);
    for (int i = 0; i < 3; ++i) {
        std::shuffle(pool.begin(), pool.end(), random);
        // The maps are keyed by host name, so only a changed assignment makes them differ, not the
        // shuffled positions.
        EXPECT_EQ(assignMap(pool), reference);
    }
}

// ---- Pattern matching ----

struct PatternCase {
    // pattern and name are OEM bytes, not UTF-8: 0x82 is e acute.
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(MatchesPattern, FollowsTheRulesOfDosFindFirst) {
    const PatternCase cases[] = {
        {"*.*", "README.TXT", true},
        {"*.*", "README", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*", "README", true},
        {"*", "README.TXT", false},
        {"*", "..", true},
        {"*.", "README", true},
        {"*.", "A.B", false},
        {"*.", ".", true},
        {"A*.TXT", "ABC.TXT", true},
        {"A*.TXT", "A.TXT", true},
        {"A*.TXT", "B.TXT", false},
        {"A*.TXT", "ABC.TX", false},
        {"a*.txt", "ABC.TXT", true},
        {"*.TXT", "..", false},
        {"*.T*", "A.TXT", true},
        {"?????.?", "ABCDE.F", true},
        {"?????.?", "AB.C", true},
        {"?????.?", "AB", true},
        {"?????.?", "ABCDEF.G", false},
        {"?????.?", "AB.CD", false},
        {"*.?", "A", true},
        {"???", "..", true},
        {"FIL*NAM.*", "FILE.DOC", true}, // text after '*' is ignored
        {"*H.DAT", "X.DAT", true},
        {"README.TXT", "README.TXT", true},
        {"readme.txt", "README.TXT", true},
        {"README.TXT", "README.TX", false},
        {"README", "README.TXT", false},
        {"ABCDEFGHIJ.TXTX", "ABCDEFGH.TXT", true}, // excess dropped
        {"\x82*", "\x90T\x90", true},              // e acute matches E acute
        {".", ".", true},
        {".", "..", false},
        {"..", "..", true},
        {"..", ".", false},
        {"", "A", false},
        {"*.*", "", false},
        {"A.B.C", "A.B", false},
        {"A B", "A", false},
        {"A+*", "A+B", false},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches)
            << "pattern \"" << c.pattern << "\", name \"" << c.name << "\"";
    }
}

} // namespace
