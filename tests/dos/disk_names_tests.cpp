// DOS names of real host entries: aliases, collisions, lookups, and their stability while
// the directory changes.
#include "common/dos_fixture.h"

#include "dos/dos_names.h"

#include <platform/file.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace dos_testing;

namespace {

// Names are compared in both directions: a search gives the DOS names of a directory, and
// resolving each one must lead back to its own host entry.
class DiskNames : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        c = mapDrive('C');
    }

    // The host path a DOS path resolves to, or "" when it resolves to none.
    static std::string resolved(const std::string& dosPath) {
        char host[4096];
        if (!DosPathToHostPath(dosPath.c_str(), host, sizeof host)) return "";
        DosFileStatus status{};
        // The conversion alone does not prove that the entry exists, so a path counts as resolved
        // only when its status can be read as well.
        if (!DosGetFileStatus(dosPath.c_str(), &status)) return "";
        return host;
    }

    // Every entry of the directory, by DOS name, with the host path it resolves to.
    std::map<std::string, std::string> namesOf(const std::string& dosDirectory) {
        std::map<std::string, std::string> names;
        for (const std::string& name : searchNames(dosDirectory + "\\*.*")) {
            if (name != "." && name != "..") names[name] = resolved(dosDirectory + "\\" + name);
        }
        return names;
    }

    std::string c;
};

TEST_F(DiskNames, EveryHostNameGetsAValidNameThatResolvesToIt) {
    // The names cover what DOS cannot take as it stands: spaces, long parts, forbidden characters,
    // device names with and without an extension, UTF-8, bytes that are not valid UTF-8, and
    // leading or trailing dots.
    const std::vector<std::string> hostNames = {
        "README.TXT",      "notes.txt",  "A Long Document.text", ".bashrc",  "caf\xc3\xa9.txt",
        "raw\xe9\xff.bin", "a]b",        "back\\slash",          "CON",      "nul.txt",
        "x+y=z",           "semi;colon", "\xe2\x82\xac.txt",     "lpt1.doc", "..dots",
        "trailing.",
    };
    for (const std::string& name : hostNames)
        writeHostFile(c + "/" + name, name);

    std::map<std::string, std::string> names = namesOf("C:");
    ASSERT_EQ(names.size(), hostNames.size());
    std::set<std::string> reached;
    for (const auto& [dosName, host] : names) {
        // Eight characters, a dot and three more make 12.
        EXPECT_LE(dosName.size(), 12u) << dosName;
        EXPECT_TRUE(dosname::isValidShortName(dosName)) << dosName;
        EXPECT_FALSE(dosname::isDeviceName(dosName)) << dosName;
        EXPECT_EQ(dosName.find_first_of("]\\/*?:"), std::string::npos) << dosName;
        EXPECT_FALSE(host.empty()) << dosName;
        reached.insert(host);
    }
    // The set holds distinct host paths, so two DOS names that led to the same entry would make it
    // smaller than the list.
    EXPECT_EQ(reached.size(), hostNames.size()); // each name reaches its own entry
    EXPECT_EQ(names.at("README.TXT"), c + "/README.TXT");
    // This name fits 8.3 once in upper case, so it needs no alias. CON also fits, but it is a
    // device name and therefore gets one.
    EXPECT_EQ(names.at("NOTES.TXT"), c + "/notes.txt");
    EXPECT_EQ(names.at(dosname::aliasName("CON")), c + "/CON");
}

TEST_F(DiskNames, LookupsIgnoreCase) {
    makeHostDirectory(c + "/Mixed");
    writeHostFile(c + "/Mixed/file.txt", "x");
    // Case is ignored in the question only: the path that comes back is spelled as on the host.
    EXPECT_EQ(resolved("C:\\MIXED\\FILE.TXT"), c + "/Mixed/file.txt");
    EXPECT_EQ(resolved("c:\\mixed\\File.Txt"), c + "/Mixed/file.txt");
}

TEST_F(DiskNames, AnExactNameKeepsItsNameAndItsCaseTwinGetsAnAlias) {
    writeHostFile(c + "/README.TXT", "upper");
    writeHostFile(c + "/readme.txt", "lower");
    std::map<std::string, std::string> names = namesOf("C:");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.at("README.TXT"), c + "/README.TXT");
    std::string alias = dosname::aliasName("readme.txt");
    EXPECT_EQ(names.at(alias), c + "/readme.txt");
    // The host name as written reaches that very entry.
    EXPECT_EQ(resolved("C:\\readme.txt"), c + "/readme.txt");
}

TEST_F(DiskNames, ANameTwoEntriesShareIsRefusedByEveryChange) {
    writeHostFile(c + "/readme.txt", "one");
    writeHostFile(c + "/Readme.txt", "two");
    makeHostDirectory(c + "/Docs");
    makeHostDirectory(c + "/docs");
    std::map<std::string, std::string> names = namesOf("C:");
    // Neither spelling equals README.TXT exactly, so neither file has the better claim and both
    // are listed under aliases. The same holds for the two directories.
    EXPECT_FALSE(names.contains("README.TXT"));
    EXPECT_FALSE(names.contains("DOCS"));

    // It exists, so nothing is made over it, but nothing guesses which entry is meant.
    DosFileStatus status{};
    // The shared name still counts as existing. That is why making DOCS below fails as for a name
    // already taken.
    EXPECT_TRUE(DosGetFileStatus("C:\\README.TXT", &status));
    EXPECT_NE(DosDelete("C:\\README.TXT"), 0);
    EXPECT_NE(DosRename("C:\\README.TXT", "C:\\OTHER.TXT"), 0);
    EXPECT_NE(DosRemoveDirectory("C:\\DOCS"), 0);
    EXPECT_NE(DosMakeDirectory("C:\\DOCS"), 0);
    OFSTRUCT info{};
    // The three modes would empty, read or delete a file, and each must fail at opening. The
    // contents read below show that neither file was touched.
    EXPECT_EQ(OpenFile("C:\\README.TXT", &info, OF_CREATE | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\README.TXT", &info, OF_READ | OF_SHARE_DENY_WRITE), HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\README.TXT", &info, OF_DELETE | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
    EXPECT_EQ(readHostFile(c + "/readme.txt"), "one");
    EXPECT_EQ(readHostFile(c + "/Readme.txt"), "two");
    EXPECT_TRUE(hostExists(c + "/Docs") && hostExists(c + "/docs"));

    // Each still answers to its alias.
    EXPECT_EQ(DosDelete(("C:\\" + dosname::aliasName("Readme.txt")).c_str()), 0);
    EXPECT_EQ(readHostFile(c + "/readme.txt"), "one");
}

TEST_F(DiskNames, AnAliasNeverPassesToANewcomer) {
    writeHostFile(c + "/a long name.txt", "old");
    std::string alias = dosname::aliasName("a long name.txt");
    // This lookup is a needed step as well as a check: it makes the layer give out the alias
    // before the newcomer appears.
    ASSERT_EQ(resolved("C:\\" + alias), c + "/a long name.txt");
    // Outside Tralo, a file appears whose own name is that alias: a fresh naming would give
    // it the name and move the alias on, but the entry known first keeps it.
    writeHostFile(c + "/" + alias, "newcomer");
    std::map<std::string, std::string> names = namesOf("C:");
    EXPECT_EQ(names.at(alias), c + "/a long name.txt");
    EXPECT_EQ(names.size(), 2u);
    for (const auto& [dosName, host] : names) {
        // Of the two entries the one not under the alias must be the newcomer, which is listed
        // under another name although its own was valid.
        if (dosName != alias) {
            EXPECT_EQ(host, c + "/" + alias);
        }
    }
}

// Neighbours come and go, through the layer and outside it; every name once seen keeps
// naming its entry for as long as the entry exists.
TEST_F(DiskNames, NamesStayWithTheirEntriesWhileNeighboursComeAndGo) {
    // A fixed seed makes each run take the same steps, so a failure can be repeated.
    std::mt19937 random(20240611);
    auto randomName = [&] {
        // Few pieces, some differing only in case, make names that often compete for the same DOS
        // name.
        static const std::string pieces[] = {"report", "Report", "a b",  "x", ".cfg",
                                             "~1",     "data",   "DATA", "é", "long name part"};
        std::string name;
        int parts = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < parts; ++i)
            name += pieces[random() % std::size(pieces)];
        if (random() % 2) name += random() % 2 ? ".txt" : ".TXT";
        // The number comes after the extension, as in "data.txt7", so many extensions are too long
        // for DOS and need an alias.
        return name + std::to_string(random() % 50);
    };
    std::set<std::string> present;
    for (int i = 0; i < 150; ++i) {
        std::string name = randomName();
        // Inserting first tells whether the name is new, so a file that is present is not written
        // again.
        if (present.insert(name).second) writeHostFile(c + "/" + name, "");
    }
    std::map<std::string, std::string> known = namesOf("C:");

    for (int round = 0; round < 25; ++round) {
        for (int change = 0; change < 12; ++change) {
            if (random() % 2 && !present.empty()) {
                auto victim = std::next(present.begin(), random() % present.size());
                if (random() % 2) {
                    // Half of the removals go past the layer, which then has to notice them by
                    // itself. The others go through DosDelete under the DOS name of the file.
                    ASSERT_EQ(::unlink((c + "/" + *victim).c_str()), 0);
                } else {
                    char dos[260];
                    ASSERT_TRUE(HostPathToDosPath((c + "/" + *victim).c_str(), dos, sizeof dos));
                    ASSERT_EQ(DosDelete(dos), 0);
                }
                // A later file may get the same host name, but it is a new entry and owes nothing
                // to the old DOS name, so that name is forgotten here. This must come before the
                // erase below, which ends the life of victim.
                std::erase_if(known,
                              [&](const auto& entry) { return entry.second == c + "/" + *victim; });
                present.erase(victim);
            } else {
                std::string name = randomName();
                if (present.insert(name).second) writeHostFile(c + "/" + name, "");
            }
        }
        std::map<std::string, std::string> now = namesOf("C:");
        ASSERT_EQ(now.size(), present.size());
        for (const auto& [dosName, host] : known) {
            if (present.contains(host.substr(c.size() + 1))) {
                EXPECT_EQ(resolved("C:\\" + dosName), host) << "round " << round;
            }
        }
        // Insert leaves an existing key as it is, so a DOS name stays bound to the entry it was
        // first seen with, and the next round tests it against that.
        for (const auto& entry : now)
            known.insert(entry);
    }
}

// Entries made, renamed and deleted through the layer by the hundred, more than a listing's
// names keep beside their records before they are built again: each keeps its name, and the
// listing holds exactly the entries there are.
TEST_F(DiskNames, NamesStayWithTheirEntriesThroughManyChangesOfTheLayer) {
    for (int i = 0; i < 20; ++i)
        writeHostFile(c + "/old file " + std::to_string(i) + ".text", "");
    std::map<std::string, std::string> expected = namesOf("C:");
    // Creates a file through the layer and notes it as expected. The names used are valid 8.3
    // names in upper case, so the DOS name and the host name are the same.
    auto make = [&](const std::string& dosName) {
        OFSTRUCT info{};
        HFILE file = OpenFile(("C:\\" + dosName).c_str(), &info, OF_CREATE);
        ASSERT_NE(file, HFILE_ERROR) << dosName;
        _lclose(file);
        expected[dosName] = c + "/" + dosName;
    };
    for (int i = 0; i < 300; ++i)
        make("N" + std::to_string(i) + ".DAT");
    // The 20 old files must still have the names from the start after 300 creations, so the map
    // holds 320 entries.
    EXPECT_EQ(namesOf("C:"), expected);

    for (int i = 0; i < 300; i += 3) {
        std::string from = "N" + std::to_string(i) + ".DAT", to = "R" + std::to_string(i) + ".DAT";
        ASSERT_EQ(DosRename(("C:\\" + from).c_str(), ("C:\\" + to).c_str()), 0) << from;
        expected.erase(from);
        expected[to] = c + "/" + to;
    }
    // The renames took the numbers 0, 3, 6 and so on, and the deletions take 1, 4, 7. A hundred of
    // each leaves 100 renamed, 100 untouched and the 20 old files, 220 in all.
    for (int i = 1; i < 300; i += 3) {
        std::string gone = "N" + std::to_string(i) + ".DAT";
        ASSERT_EQ(DosDelete(("C:\\" + gone).c_str()), 0) << gone;
        expected.erase(gone);
    }
    EXPECT_EQ(namesOf("C:"), expected);
}

TEST_F(DiskNames, RandomByteNamesAllGetDistinctValidNames) {
    std::mt19937 random(77);
    std::set<std::string> hostNames;
    while (hostNames.size() < 400) {
        std::string name;
        std::size_t length = 1 + random() % 24;
        for (std::size_t i = 0; i < length; ++i) {
            // Gives bytes from 1 to 255. Zero and the slash are the two bytes a host name cannot
            // hold, so the first is left out here and the second is replaced below.
            char byte = static_cast<char>(1 + random() % 255);
            name += byte == '/' ? '_' : byte;
        }
        // These two name the directory itself and its parent, so no file can be written under
        // them.
        if (name == "." || name == "..") continue;
        hostNames.insert(name);
    }
    for (const std::string& name : hostNames)
        writeHostFile(c + "/" + name, "");
    std::map<std::string, std::string> names = namesOf("C:");
    ASSERT_EQ(names.size(), hostNames.size());
    std::set<std::string> reached;
    for (const auto& [dosName, host] : names) {
        EXPECT_TRUE(dosname::isValidShortName(dosName)) << dosName;
        EXPECT_FALSE(host.empty()) << dosName;
        reached.insert(host);
    }
    EXPECT_EQ(reached.size(), hostNames.size());
}

TEST_F(DiskNames, ChangesMadeOutsideAreSeenAtTheNextSearch) {
    makeHostDirectory(c + "/SUB");
    writeHostFile(c + "/SUB/FIRST", "");
    EXPECT_EQ(searchNames("C:\\SUB\\*.*").size(), 3u);
    // Written straight to the host right after a search, so a listing kept from that search must
    // not be used again unchanged.
    writeHostFile(c + "/SUB/SECOND", "");
    EXPECT_EQ(searchNames("C:\\SUB\\*.*").size(), 4u);
    ::unlink((c + "/SUB/FIRST").c_str());
    EXPECT_EQ(searchNames("C:\\SUB\\*.*"), (std::vector<std::string>{".", "..", "SECOND"}));
}

TEST_F(DiskNames, ManyLookupsInOneDirectoryReadItOnce) {
    makeHostDirectory(c + "/SUB");
    for (int i = 0; i < 200; ++i)
        writeHostFile(c + "/SUB/long file name " + std::to_string(i), "");
    // This search makes the layer read the directory, so it must come before the counter is taken.
    std::vector<std::string> names = searchNames("C:\\SUB\\*.*");
    std::uint64_t before = DosDirectoryReads();
    DosFileStatus status{};
    for (const std::string& name : names)
        EXPECT_TRUE(DosGetFileStatus(("C:\\SUB\\" + name).c_str(), &status)) << name;
    // 202 lookups, with the dot entries among them, must be answered from what that one search
    // read.
    EXPECT_EQ(DosDirectoryReads(), before);
}

} // namespace
