// The 1 GiB copy benchmarks' common part: a file of varied bytes copied by Tralo and by `cp`
// in turns, each to a fresh target after a sync, on the work disk and from tmpfs to tmpfs
// where one can be mounted.
#pragma once

#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace bench {

// A file of `bytes` bytes (a multiple of 1 MiB) of varied content, to copy.
inline void makeCopySource(const std::string& path, std::size_t bytes) {
    constexpr std::size_t chunkSize = std::size_t{1} << 20;
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot make " + path);
    const std::vector<char> chunk = variedBytes(chunkSize);
    for (std::size_t done = 0; done < bytes; done += chunkSize) {
        if (::write(fd, chunk.data(), chunkSize) != static_cast<ssize_t>(chunkSize)) {
            throw std::runtime_error("cannot write " + path);
        }
    }
    ::close(fd);
}

// The bytes a copy benchmark copies: 1 GiB, 16 MiB in a quick run.
inline std::size_t copiedBytes() {
    return sized(std::size_t{1} << 30, std::size_t{16} << 20);
}

// "1 GiB" or "16 MiB".
inline std::string bytesText(std::size_t bytes) {
    return bytes >= std::size_t{1} << 30 ? std::to_string(bytes >> 30) + " GiB"
                                         : std::to_string(bytes >> 20) + " MiB";
}

// One row: `copy` copies X:\SOURCE.BIN to X:\TARGET.BIN, X: mapped on the directory, beside
// `cp SOURCE.BIN CP.BIN` there, whose start-up is measured on an empty file.
inline void measureCopyIn(const std::string& directory, const std::string& work, double target,
                          const std::function<void()>& copy) {
    if (::mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot make " + directory);
    }
    const std::string source = directory + "/SOURCE.BIN", traloTarget = directory + "/TARGET.BIN";
    const std::string toolTarget = directory + "/CP.BIN", empty = directory + "/EMPTY.BIN";
    makeCopySource(source, copiedBytes());
    writeFile(empty, "", 0);
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    const ToolRun cp{
        {"cp", source, toolTarget}, {"cp", empty, directory + "/EMPTYCP.BIN"}, nullptr};

    PairedFigure figure = secondsFigure(work, "cp", target);
    measurePaired(
        figure, roundsBetween(5, 11),
        [&] {
            ::unlink(traloTarget.c_str());
            ::sync();
            return secondsOf(copy);
        },
        [&] {
            ::unlink(toolTarget.c_str());
            ::sync();
            return toolSeconds(cp);
        });
    for (const std::string& file : {source, traloTarget, toolTarget})
        ::unlink(file.c_str());
}

// Two rows, "WORK, work disk" and "WORK, tmpfs to tmpfs", in directories below scratch; the
// second left out with a note where no tmpfs can be mounted.
inline void measureCopiesBesideCp(const std::string& scratch, const std::string& work,
                                  double target, const std::function<void()>& copy) {
    const std::string what = work + " of " + bytesText(copiedBytes());
    measureCopyIn(scratch + "/disk", what + ", work disk", target, copy);
    ScratchTmpfs tmpfs(scratch + "/tmpfs", quickRun() ? "64m" : "3g");
    if (tmpfs.mounted()) {
        measureCopyIn(tmpfs.path(), what + ", tmpfs to tmpfs", target, copy);
    } else {
        reportSkipped(what + ", tmpfs to tmpfs", tmpfs.why());
    }
}

} // namespace bench
