// Timing Tralo's work beside a standard tool's, run in turns in one process so that both
// meet the same caches and the same machine load.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline double secondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs a tool with its output thrown away, as a user's shell would start it.
inline void runTool(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("cannot run " + arguments.front());
    }
}

// A scratch directory for the run: $TRALO_BENCH_DIR, else $TMPDIR or /tmp.
inline std::string makeScratchDirectory(const char* name) {
    const char* base = std::getenv("TRALO_BENCH_DIR");
    if (base == nullptr) base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    return pattern;
}

// A file of `bytes` bytes (a multiple of 1 MiB) of varied content, to copy.
inline void makeCopySource(const std::string& path, std::size_t bytes) {
    constexpr std::size_t chunkSize = std::size_t{1} << 20;
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot make " + path);
    std::vector<char> chunk(chunkSize);
    for (std::size_t i = 0; i < chunkSize; ++i)
        chunk[i] = static_cast<char>(i * 2654435761u >> 13);
    for (std::size_t done = 0; done < bytes; done += chunkSize) {
        if (::write(fd, chunk.data(), chunkSize) != static_cast<ssize_t>(chunkSize)) {
            throw std::runtime_error("cannot write " + path);
        }
    }
    ::close(fd);
}

struct CopyTimes {
    double tralo; // median seconds
    double cp;
};

// Times `copy` (which copies source to target) and cp in turns, each round to a fresh target
// after a sync, and answers both medians.
inline CopyTimes timeCopyBesideCp(const std::string& source, const std::string& target, int rounds,
                                  const std::function<void()>& copy) {
    std::vector<double> cp, tralo;
    for (int round = 0; round < rounds; ++round) {
        ::unlink(target.c_str());
        ::sync();
        cp.push_back(secondsOf([&] { runTool({"cp", source, target}); }));
        ::unlink(target.c_str());
        ::sync();
        tralo.push_back(secondsOf(copy));
    }
    return {median(tralo), median(cp)};
}

// One line per figure, which scripts/bench gathers into its table:
//   WORK  TRALO UNIT  TOOL FIGURE UNIT  ratio R (target T) ok|OVER
// reportFigure takes any measure (MiB of memory, say) in its unit; report takes seconds.
inline void reportFigure(const char* what, double tralo, double tool, const char* toolName,
                         const char* unit, double target) {
    double ratio = tralo / tool;
    std::printf("%-44s %8.4f %s  %s %8.4f %s  ratio %.2f (target %.2f) %s\n", what, tralo, unit,
                toolName, tool, unit, ratio, target, ratio <= target ? "ok" : "OVER");
}

inline void report(const char* what, double tralo, double tool, const char* toolName,
                   double target) {
    reportFigure(what, tralo, tool, toolName, "s", target);
}

} // namespace bench
