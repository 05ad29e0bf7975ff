// The built program on a private virtual X display, driven with xdotool and watched through
// screenshots, as a user at a desktop would drive it.
#pragma once

#include "e2e/child_process.h"

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

namespace testing_support {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The colours the program paints with that the tests look for.
inline constexpr Rgb kActiveCaption{0, 0, 128};
inline constexpr Rgb kSelectionBlack{0, 0, 0};

// Waits at most `limit` for `ready`, looking again every 50 ms; true when it came.
inline bool pollUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The whole root window as RGB pixels, read from ImageMagick's PPM output.
class Screenshot {
  public:
    explicit Screenshot(const std::string& ppm) {
        std::istringstream in(ppm);
        std::string magic;
        int maximum = 0;
        in >> magic >> width_ >> height_ >> maximum;
        in.get(); // the single blank after the header
        if (magic != "P6" || maximum != 255 || width_ <= 0 || height_ <= 0) {
            throw std::runtime_error("not a screenshot");
        }
        pixels_.assign(ppm.begin() + in.tellg(), ppm.end());
        if (pixels_.size() < static_cast<size_t>(width_) * height_ * 3) {
            throw std::runtime_error("short screenshot");
        }
    }

    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
        const size_t offset = (static_cast<size_t>(y) * width_ + x) * 3;
        return {static_cast<std::uint8_t>(pixels_[offset]),
                static_cast<std::uint8_t>(pixels_[offset + 1]),
                static_cast<std::uint8_t>(pixels_[offset + 2])};
    }

    // The first pixel of the colour in reading order (rows top to bottom) inside the box.
    std::optional<Point> find(Rgb colour, Point from, Point to) const {
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x)
                if (at(x, y) == colour) return Point{x, y};
        return std::nullopt;
    }

    // The first place in reading order inside the box where `length` pixels of the colour
    // stand in a row.
    std::optional<Point> findRun(Rgb colour, int length, Point from, Point to) const {
        for (int y = from.y; y < to.y; ++y) {
            int run = 0;
            for (int x = from.x; x < to.x; ++x) {
                run = at(x, y) == colour ? run + 1 : 0;
                if (run == length) return Point{x - length + 1, y};
            }
        }
        return std::nullopt;
    }

    int count(Rgb colour, Point from, Point to) const {
        int found = 0;
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x)
                found += at(x, y) == colour ? 1 : 0;
        return found;
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::string pixels_;
};

namespace detail {

inline pid_t spawnInBackground(std::vector<std::string> arguments, const ProcessOptions& options,
                               const std::string& directory, const std::string& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    std::vector<std::string> environment = childEnvironment(options);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + arguments.front());
    return child;
}

inline bool pathExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The exit code once the child has ended, polling for at most `limit`; nullopt while it
// runs. A child ended by a signal gives -1.
inline std::optional<int> reapWithin(pid_t child, std::chrono::milliseconds limit) {
    std::optional<int> code;
    pollUntil(
        [&] {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) != child) return false;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        },
        limit);
    return code;
}

inline void stopChild(pid_t child) {
    ::kill(child, SIGTERM);
    if (!reapWithin(child, std::chrono::seconds(5))) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

} // namespace detail

// An Xvfb server of its own on the first free display number from 90 up, ended with the
// object.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::string& logPath) {
        for (int number = 90; number < 200; ++number) {
            if (detail::pathExists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            const std::string name = ":" + std::to_string(number);
            pid_ = detail::spawnInBackground(
                {"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, "", logPath);
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            bool lost = false;
            const bool up = pollUntil(
                [&] {
                    lost = detail::reapWithin(pid_, std::chrono::milliseconds(0)).has_value();
                    return lost || detail::pathExists(socket);
                },
                std::chrono::seconds(10));
            if (up && !lost) {
                name_ = name;
                return;
            }
            if (!lost) detail::stopChild(pid_);
            // Another server took the number meanwhile; try the next one.
        }
        throw std::runtime_error("no free X display number");
    }
    ~VirtualDisplay() { detail::stopChild(pid_); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = 0;
    std::string name_;
};

// The program running on a virtual display: xdotool for input, screenshots for output.
// Screenshots of key moments go to TRALO_FAILURE_DIR when it is set, else to a folder kept
// only when the test fails.
class XSession {
  public:
    // A sanitizer build runs the program several times slower; every wait allows for that.
    static constexpr std::chrono::seconds kPatience{30};

    XSession(const std::string& workDirectory, const std::string& windowsDirectory,
             std::vector<std::string> arguments)
        : shots_(shotFolder()), display_(shots_ + "/xvfb.log") {
        // libdbus keeps a buffer of its own connection to the end of a process; a leak
        // check in a sanitizer build would otherwise fail every run on it.
        writeHostFile(shots_ + "/leaks.supp", "leak:libdbus-1.so\n");
        ProcessOptions options;
        options.environment = {{"DISPLAY", display_.name()},
                               {"LSAN_OPTIONS", "suppressions=" + shots_ + "/leaks.supp"},
                               {"TRALO_WINDIR", windowsDirectory},
                               {"TRALO_HEADLESS", std::nullopt},
                               {"TRALO_SCALE", std::nullopt},
                               {"SDL_VIDEODRIVER", "x11"}};
        arguments.insert(arguments.begin(), TRALO_PROGRAM);
        program_ =
            detail::spawnInBackground(arguments, options, workDirectory, shots_ + "/tralo.log");
        const auto found = xdotool({"search", "--sync", "--name", "^Tralo$"});
        std::istringstream(found.out) >> window_;
        if (window_.empty()) throw std::runtime_error("the program's window never appeared");
        origin_ = windowOrigin();
    }

    ~XSession() {
        if (running_) detail::stopChild(program_);
        if (!keepShots_ && !testing::Test::HasFailure())
            removeHostTree(shots_);
        else
            std::cerr << "screenshots and logs in " << shots_ << "\n";
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& displayName() const { return display_.name(); }
    // The host window's X id, as xdotool names it.
    const std::string& window() const { return window_; }

    // The frame's top-left corner on the screen; the program's geometry counts from it.
    Point frame(int x, int y) const { return {origin_.x + x, origin_.y + y}; }

    ProcessResult xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(),
                         {"timeout", std::to_string(kPatience.count()), "xdotool"});
        ProcessOptions options;
        options.environment = {{"DISPLAY", display_.name()}};
        return runProcess(arguments, options);
    }

    void click(Point at) {
        awaitSinglePress(at);
        moveThen(at, {"click", "1"});
        notePress(at);
    }
    // A click with a modifier key held, in xdotool's name ("shift", "ctrl").
    void clickWith(const std::string& modifier, Point at) {
        awaitSinglePress(at);
        moveThen(at, {"keydown", modifier, "click", "1", "keyup", modifier});
        notePress(at);
    }
    void rightClick(Point at) const { moveThen(at, {"click", "3"}); }
    // Two clicks well inside the host's double-click time.
    void doubleClick(Point at) {
        awaitSinglePress(at);
        moveThen(at, {"click", "--repeat", "2", "--delay", "100", "1"});
        notePress(at);
    }
    // Keys in xdotool's names, blank-separated, typed one after the other.
    void key(const std::string& keys) const {
        std::vector<std::string> arguments = {"key", "--delay", "60"};
        std::istringstream names(keys);
        for (std::string name; names >> name;)
            arguments.push_back(name);
        xdotool(arguments);
    }

    // Presses at `from`, moves in steps at a hand's pace, and releases over `to`.
    void drag(Point from, Point to) {
        awaitSinglePress(from);
        std::vector<std::string> arguments = {"mousemove",
                                              std::to_string(from.x),
                                              std::to_string(from.y),
                                              "sleep",
                                              "0.1",
                                              "mousedown",
                                              "1"};
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step) {
            arguments.insert(arguments.end(),
                             {"sleep", "0.2", "mousemove",
                              std::to_string(from.x + (to.x - from.x) * step / kSteps),
                              std::to_string(from.y + (to.y - from.y) * step / kSteps)});
        }
        arguments.insert(arguments.end(), {"sleep", "0.3", "mouseup", "1"});
        xdotool(arguments);
        notePress(from);
    }

    Screenshot screenshot() const {
        ProcessOptions options;
        options.environment = {{"DISPLAY", display_.name()}};
        const auto result =
            runProcess({"import", "-window", "root", "-depth", "8", "ppm:-"}, options);
        return Screenshot(result.out);
    }

    // Waits for the screen to show what `shows` looks for; saves the screen as `moment`
    // either way, so a failure can be looked at.
    bool waitForScreen(const std::string& moment,
                       const std::function<bool(const Screenshot&)>& shows) const {
        const bool seen = pollUntil([&] { return shows(screenshot()); }, kPatience);
        save(moment);
        return seen;
    }

    void save(const std::string& moment) const {
        ProcessOptions options;
        options.environment = {{"DISPLAY", display_.name()}};
        runProcess({"import", "-window", "root", shots_ + "/" + moment + ".png"}, options);
    }

    // A host signal to the program, as the desktop sends SIGTERM when the session ends.
    void signal(int number) const { ::kill(program_, number); }

    // The program's exit code once it has ended by itself; nullopt if it did not in time.
    std::optional<int> waitForExit() {
        auto code = detail::reapWithin(program_, kPatience);
        if (code) running_ = false;
        return code;
    }

  private:
    // The host makes a press the second half of a double click when it comes within 500 ms
    // of the last press and inside the 4-pixel square around it: a drag that starts on the
    // row just clicked would open the row instead. A press meant on its own there waits that
    // out, with an allowance for a program that reads its input late.
    static constexpr std::chrono::milliseconds kDoubleClickWait{800};
    static constexpr int kDoubleClickReach = 4;

    struct Press {
        Point at;
        std::chrono::steady_clock::time_point when;
    };

    void awaitSinglePress(Point at) const {
        if (!lastPress_) return;
        if (std::abs(at.x - lastPress_->at.x) > kDoubleClickReach ||
            std::abs(at.y - lastPress_->at.y) > kDoubleClickReach)
            return;
        std::this_thread::sleep_until(lastPress_->when + kDoubleClickWait);
    }
    // Noted once the press has been sent; the allowance above covers the host's reading it
    // later.
    void notePress(Point at) { lastPress_ = Press{at, std::chrono::steady_clock::now()}; }

    static std::string shotFolder() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(test->test_suite_name()) + "." + test->name();
        if (const char* chosen = std::getenv("TRALO_FAILURE_DIR"); chosen && *chosen == '/') {
            std::string folder = std::string(chosen) + "/" + name;
            ::mkdir(chosen, 0755);
            removeHostTree(folder);
            ::mkdir(folder.c_str(), 0755);
            return folder;
        }
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base == '/' ? base : "/tmp") + "/tralo-e2e-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        return pattern;
    }

    Point windowOrigin() const {
        const auto shell = xdotool({"getwindowgeometry", "--shell", window_}).out;
        Point origin;
        std::istringstream lines(shell);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("X=")) origin.x = std::stoi(line.substr(2));
            if (line.starts_with("Y=")) origin.y = std::stoi(line.substr(2));
        }
        return origin;
    }

    void moveThen(Point at, std::vector<std::string> then) const {
        std::vector<std::string> arguments = {"mousemove", std::to_string(at.x),
                                              std::to_string(at.y)};
        if (!then.empty()) arguments.push_back("sleep");
        if (!then.empty()) arguments.push_back("0.05");
        arguments.insert(arguments.end(), then.begin(), then.end());
        xdotool(arguments);
    }

    std::string shots_;
    bool keepShots_ = std::getenv("TRALO_FAILURE_DIR") != nullptr;
    VirtualDisplay display_;
    pid_t program_ = 0;
    bool running_ = true;
    std::string window_;
    Point origin_;
    std::optional<Press> lastPress_;
};

} // namespace testing_support
