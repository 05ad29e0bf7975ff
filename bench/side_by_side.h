// Timing Tralo's work beside a standard tool's, run in turns in one process so that both
// meet the same caches and the same machine load.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

inline std::vector<char*> argumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Runs a tool with its output thrown away, as a user's shell would start it.
inline void runTool(const std::vector<std::string>& arguments) {
    std::vector<char*> argv = argumentVector(arguments);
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

// A process's peak resident size so far (VmHWM of its /proc/PID/status), in KiB.
inline double peakResidentKiB(const std::string& statusPath) {
    std::ifstream status(statusPath);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    }
    throw std::runtime_error("no VmHWM in " + statusPath);
}

// The peak resident size of a tool's own run, in KiB, its output thrown away. Not the
// child's ru_maxrss: the kernel keeps there, too, the peak of the process it was started
// from, which is larger than a small tool's. So the tool runs traced and is held at its exit,
// while its memory can still be read.
inline double peakResidentOfTool(const std::vector<std::string>& arguments) {
    std::vector<char*> argv = argumentVector(arguments);
    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // Stopped at its exec.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        throw std::runtime_error("cannot trace " + arguments.front());
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
    double peak = -1;
    const std::string statusPath = "/proc/" + std::to_string(child) + "/status";
    while (::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        long signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peak = peakResidentKiB(statusPath);
        } else {
            signal = WSTOPSIG(status); // the tool's own signal, passed on
        }
        ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(signal));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || peak < 0) {
        throw std::runtime_error("cannot run " + arguments.front());
    }
    return peak;
}

// A scratch directory for the run: $TRALO_BENCH_DIR, else $TMPDIR or /tmp.
inline std::string makeScratchDirectory(const char* name) {
    const char* base = std::getenv("TRALO_BENCH_DIR");
    if (base == nullptr) base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    return pattern;
}

// A benchmark's main: `measure` runs in a scratch directory of its own, removed afterwards. A
// failure is told on stderr under the benchmark's name and answers exit status 1.
inline int measureInScratchDirectory(const char* benchName,
                                     const std::function<void(const std::string&)>& measure) {
    std::string scratch, scratchName = "tralo-";
    scratchName += benchName;
    int status = 0;
    try {
        scratch = makeScratchDirectory(scratchName.c_str());
        measure(scratch);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", benchName, failure.what());
        status = 1;
    }
    if (!scratch.empty()) runTool({"rm", "-rf", scratch});
    return status;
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
