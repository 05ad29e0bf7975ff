// Timing Tralo's work beside a standard tool's, run in turns in one process so that both
// meet the same caches and the same machine load, and set side by side round by round.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// What `work` answers (a record of plain bytes) when run in a child process of its own, so
// that it meets a heap and caches of its own; a failure in the child throws here.
template <typename Answer> Answer answerOfChild(const std::function<Answer()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        ::close(pipeEnds[0]);
        bool answered = false;
        try {
            Answer answer = work();
            answered = ::write(pipeEnds[1], &answer, sizeof answer) == sizeof answer;
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "in a measuring child: %s\n", failure.what());
        }
        ::_exit(answered ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    Answer answer{};
    bool read = ::read(pipeEnds[0], &answer, sizeof answer) == sizeof answer;
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !read) {
        throw std::runtime_error("a measuring child failed");
    }
    return answer;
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

// `size` bytes of varied content, for files to copy.
inline std::vector<char> variedBytes(std::size_t size) {
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 2654435761u >> 13);
    return bytes;
}

// A file holding `size` bytes of `bytes`.
inline void writeFile(const std::string& path, const char* bytes, std::size_t size) {
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes, size) != static_cast<ssize_t>(size) || ::close(fd) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

// "100,000": a count as the figures' labels show it.
inline std::string countText(int count) {
    std::string digits = std::to_string(count), text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// --- Quick runs ---------------------------------------------------------------------------------

// TRALO_BENCH_QUICK=1 (scripts/bench --quick) asks for small sizes and few rounds: a run that
// shows the benchmarks build and work, not a measure.
inline bool quickRun() {
    const char* quick = std::getenv("TRALO_BENCH_QUICK");
    return quick != nullptr && *quick != '\0' && std::string(quick) != "0";
}

// The full run's size, or the quick run's.
template <typename Size> Size sized(Size full, Size quick) {
    return quickRun() ? quick : full;
}

// --- Paired figures -----------------------------------------------------------------------------

// How many rounds a row takes: at least `least`; then more, up to `most`, while its spread is
// not below its margin to the target. A quick run takes two.
struct Rounds {
    int least;
    int most;
};

inline Rounds roundsBetween(int least, int most) {
    return quickRun() ? Rounds{2, 2} : Rounds{least, most};
}

// The value below which the share p of the values lie, between neighbours where it falls
// between two.
inline double quantile(std::vector<double> values, double p) {
    if (values.empty()) throw std::runtime_error("no values");
    std::sort(values.begin(), values.end());
    double position = p * static_cast<double>(values.size() - 1);
    auto below = static_cast<std::size_t>(position);
    if (below + 1 >= values.size()) return values.back();
    double part = position - static_cast<double>(below);
    return values[below] + part * (values[below + 1] - values[below]);
}

inline double median(const std::vector<double>& values) {
    return quantile(values, 0.5);
}

// One row of the table: Tralo's figure and the tool's for the same work, paired round by
// round. Its ratio is the median of the rounds' own ratios, so that a slow round on one side
// is set beside the other side's figure of the same moment, not beside another round's; its
// spread is the middle half of those ratios (their first to third quartile).
class PairedFigure {
  public:
    PairedFigure(std::string work, std::string toolName, std::string unit, double target)
        : work_(std::move(work)), toolName_(std::move(toolName)), unit_(std::move(unit)),
          target_(target) {}

    void add(double tralo, double tool) {
        tralo_.push_back(tralo);
        tool_.push_back(tool);
        ratios_.push_back(tralo / tool);
    }

    int rounds() const { return static_cast<int>(ratios_.size()); }
    double traloMedian() const { return median(tralo_); }
    double toolMedian() const { return median(tool_); }
    double ratio() const { return median(ratios_); }
    double spreadLow() const { return quantile(ratios_, 0.25); }
    double spreadHigh() const { return quantile(ratios_, 0.75); }

    // Whether the spread is narrower than the distance from the ratio to the target, so that
    // the verdict does not hang on which rounds happened to be drawn.
    bool settled() const {
        return rounds() >= 2 && spreadHigh() - spreadLow() < std::abs(ratio() - target_);
    }

    // One line, which scripts/bench gathers into its table:
    //   WORK  TRALO UNIT  TOOL FIGURE UNIT  ratio R [LOW-HIGH] N rounds (target T) ok|OVER
    // followed by ", unsettled" when the spread did not come below the margin.
    void report() const {
        double ratio = this->ratio();
        std::printf("%-48s %9.4f %s  %s %9.4f %s  ratio %.3f [%.3f-%.3f] %d rounds (target %.2f) "
                    "%s%s\n",
                    work_.c_str(), traloMedian(), unit_.c_str(), toolName_.c_str(), toolMedian(),
                    unit_.c_str(), ratio, spreadLow(), spreadHigh(), rounds(), target_,
                    ratio <= target_ ? "ok" : "OVER", settled() ? "" : ", unsettled");
        std::fflush(stdout);
    }

  private:
    std::string work_, toolName_, unit_;
    double target_;
    std::vector<double> tralo_, tool_, ratios_;
};

inline PairedFigure secondsFigure(std::string work, std::string toolName, double target) {
    return PairedFigure(std::move(work), std::move(toolName), "s", target);
}

// Runs round(0), round(1), ... until every figure is settled, at least `least` and at most
// `most` times, and reports the figures. Each round adds one pair to each figure.
inline void runRounds(Rounds bounds, const std::vector<PairedFigure*>& figures,
                      const std::function<void(int round)>& round) {
    auto allSettled = [&] {
        return std::all_of(figures.begin(), figures.end(),
                           [](const PairedFigure* figure) { return figure->settled(); });
    };
    for (int done = 0; done < bounds.most && (done < bounds.least || !allSettled()); ++done)
        round(done);
    for (const PairedFigure* figure : figures)
        figure->report();
}

// Tralo's side first in even rounds and the tool's in odd ones, so that neither always meets
// the caches, the disk's write-back or the clock the other left behind.
inline void inTurns(int round, const std::function<void()>& traloSide,
                    const std::function<void()>& toolSide) {
    if (round % 2 == 0) {
        traloSide();
        toolSide();
    } else {
        toolSide();
        traloSide();
    }
}

// The common row: one figure from Tralo's measure and the tool's, run in turns.
inline void measurePaired(PairedFigure& figure, Rounds bounds, const std::function<double()>& tralo,
                          const std::function<double()>& tool) {
    runRounds(bounds, {&figure}, [&](int round) {
        double traloFigure = 0, toolFigure = 0;
        inTurns(
            round, [&] { traloFigure = tralo(); }, [&] { toolFigure = tool(); });
        figure.add(traloFigure, toolFigure);
    });
}

// --- The standard tools' time -------------------------------------------------------------------

// A standard tool's command for the work, and the same command on an empty input of the same
// kind. Tralo does its work in the process it already runs in, so the tool's time is the
// first run's less the second's: the start of its process (exec, the dynamic linker, the
// locale) and its fixed costs are not counted against it. `prepareEmpty` (untimed, when set)
// makes the empty input again before each empty run.
struct ToolRun {
    std::vector<std::string> command;
    std::vector<std::string> emptyCommand;
    std::function<void()> prepareEmpty;
};

// The tool's start-up: the median of three empty runs, taken in the same round.
inline double toolStartSeconds(const ToolRun& run) {
    std::vector<double> starts;
    for (int i = 0; i < 3; ++i) {
        if (run.prepareEmpty) run.prepareEmpty();
        starts.push_back(secondsOf([&] { runTool(run.emptyCommand); }));
    }
    return median(starts);
}

// Seconds of the tool's work less its start-up. A work too small to time beside the start-up
// (only in quick runs) answers a microsecond, so that its ratio stays a number.
inline double toolSeconds(const ToolRun& run) {
    double start = toolStartSeconds(run);
    double whole = secondsOf([&] { runTool(run.command); });
    return std::max(whole - start, 1e-6);
}

// What a tool prints on its standard output; it must succeed.
inline std::string toolOutput(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    std::vector<char*> argv = argumentVector(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = 0;
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    char chunk[4096];
    for (ssize_t got; error == 0 && (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("cannot run " + arguments.front());
    }
    return output;
}

// --- A second file system -----------------------------------------------------------------------

// A tmpfs mounted on a new directory for the benchmark's run and unmounted at its end, where
// the process may mount one (as root). Where it may not, mounted() is false and why() tells.
class ScratchTmpfs {
  public:
    ScratchTmpfs(const std::string& directory, const char* size) : path_(directory) {
        if (::geteuid() != 0) {
            why_ = "not running as root, so no tmpfs can be mounted";
            return;
        }
        std::string options = std::string("size=") + size + ",mode=0755";
        if (::mkdir(path_.c_str(), 0755) != 0 ||
            ::mount("tralo-bench", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
                0) {
            why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    // Detached, so that its files go with it even while something still holds one.
    ~ScratchTmpfs() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    ScratchTmpfs(const ScratchTmpfs&) = delete;
    ScratchTmpfs& operator=(const ScratchTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return path_; }
    const std::string& why() const { return why_; }

  private:
    std::string path_, why_;
    bool mounted_ = false;
};

// A row left out of the table, as a note under it.
inline void reportSkipped(const std::string& work, const std::string& why) {
    std::printf("skipped: %s: %s\n", work.c_str(), why.c_str());
}

} // namespace bench
