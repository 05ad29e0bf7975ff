// The directory the listing benchmarks read: files of a few bytes, a third of them with long
// names, which the DOS layer lists under aliases, the rest with 8.3 names; the DOS layer's
// listing of it; and the timing of a read beside a tool, afresh and from the layer's caches.
#pragma once

#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// The name of file `index`, unique for indices below 100,000.
inline std::string listingEntryName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, index % 3 == 0 ? "Long file name %05d.text" : "F%07d.TXT",
                  index);
    return name;
}

// A file of `bytes` bytes.
inline void writeSmallFile(const std::string& path, std::size_t bytes) {
    std::string contents(bytes, 'x');
    writeFile(path, contents.data(), bytes);
}

// Makes the directory if needed and fills it with `count` files; file i holds i % 97 bytes.
inline void fillListingDirectory(const std::string& directory, int count) {
    ::mkdir(directory.c_str(), 0755);
    for (int i = 0; i < count; ++i)
        writeSmallFile(directory + "/" + listingEntryName(i), static_cast<std::size_t>(i % 97));
}

// What the names of `count` such files take as C strings: their lengths plus one each.
inline std::uint64_t listingNameBytes(int count) {
    std::uint64_t total = 0;
    for (int i = 0; i < count; ++i)
        total += listingEntryName(i).size() + 1;
    return total;
}

// The DOS layer's listing of the directory mapped as X:, through find first and find next;
// it must find `expected` entries. Answers a sum of what it read, so that nothing is left out.
inline std::uint64_t listThroughDos(int expected) {
    std::uint64_t total = 0;
    int count = 0;
    DosFindData data{};
    for (int answer = DosFindFirst("X:\\*.*", 0x17, &data); answer == 0;
         answer = DosFindNext(&data)) {
        total += data.size + data.date + data.time;
        ++count;
    }
    if (count != expected) throw std::runtime_error("listed " + std::to_string(count));
    return total;
}

// `find DIR -maxdepth 1 -printf '%s %T@\n'`, the tool a listing is set beside, with its
// start-up measured on an empty directory.
inline ToolRun findListing(const std::string& directory, const std::string& emptyDirectory) {
    auto command = [](const std::string& path) {
        return std::vector<std::string>{"find", path, "-maxdepth", "1", "-printf", "%s %T@\n"};
    };
    return {command(directory), command(emptyDirectory), nullptr};
}

// Two rows for a read beside a tool, run in turns: "WORK, read afresh", the read with the DOS
// layer's cached listings dropped first, so the disk is read and named afresh as on a first
// visit, and "WORK, names cached", the read again right after with them kept, as a refresh.
// Each is paired with the tool's run of the same round. An untimed read first fills the
// caches both meet.
inline void measureReadBesideTool(const std::string& work, const ToolRun& tool,
                                  const char* toolName, double target, Rounds rounds,
                                  const std::function<void()>& read) {
    PairedFigure afresh = secondsFigure(work + ", read afresh", toolName, target);
    PairedFigure cached = secondsFigure(work + ", names cached", toolName, target);
    read();
    runRounds(rounds, {&afresh, &cached}, [&](int round) {
        double afreshSeconds = 0, cachedSeconds = 0, toolTime = 0;
        inTurns(
            round,
            [&] {
                afreshSeconds = secondsOf([&] {
                    DosDropCaches();
                    read();
                });
                cachedSeconds = secondsOf(read);
            },
            [&] { toolTime = toolSeconds(tool); });
        afresh.add(afreshSeconds, toolTime);
        cached.add(cachedSeconds, toolTime);
    });
}

// A directory changed moments ago is read again at each listing; the benchmarks let theirs
// settle, as the directories a user opens have.
inline void letDirectorySettle() {
    ::sleep(3);
}

} // namespace bench
