// The time from starting Tralo (with a directory of 1,000 files on its command line) to its
// first painted frame on an X display, beside the same for `xmessage`, the smallest standard
// X program with a window. Both run on an Xvfb display of their own, in turns.
//
// A window counts as painted once the X server holds more than one colour in it: before its
// first frame reaches the display a window is one plain background.
//
// Target: 5.0 or less (Tralo starts SDL, fontconfig and FreeType, and reads its directory).
#include "side_by_side.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <thread>

namespace {

constexpr int listingFiles = 1000;
constexpr double giveUpSeconds = 20;

// A child process that is ended when it goes out of scope.
class Child {
  public:
    Child(std::vector<std::string> arguments, const std::vector<std::string>& extraEnvironment,
          int keepDescriptor = -1) {
        std::vector<std::string> environment = extraEnvironment;
        for (char** variable = environ; *variable != nullptr; ++variable)
            environment.emplace_back(*variable);
        std::vector<char*> argv = pointersTo(arguments), envp = pointersTo(environment);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (keepDescriptor >= 0) posix_spawn_file_actions_adddup2(&actions, keepDescriptor, 3);
        int error = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) throw std::runtime_error("cannot start " + arguments.front());
    }
    // Asked to end first, so that Xvfb removes its lock and socket; killed if it lingers.
    ~Child() {
        ::kill(pid_, SIGTERM);
        for (int wait = 0; wait < 50; ++wait) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

  private:
    static std::vector<char*> pointersTo(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        pointers.reserve(texts.size() + 1);
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    pid_t pid_ = 0;
};

// An Xvfb server on a free display number, which it tells through descriptor 3.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        int numberPipe[2];
        if (::pipe2(numberPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                                 "1024x768x24", "-nolisten", "tcp"},
                        std::vector<std::string>{}, numberPipe[1]);
        ::close(numberPipe[1]);
        char number[16] = {};
        ssize_t got = ::read(numberPipe[0], number, sizeof number - 1);
        ::close(numberPipe[0]);
        if (got <= 0) throw std::runtime_error("Xvfb did not start (is xvfb installed?)");
        // Built whole: GCC 12 takes a piecewise assignment here for an overlapping copy.
        char name[24];
        std::snprintf(name, sizeof name, ":%d", std::atoi(number));
        name_ = std::string(name);
        display_ = XOpenDisplay(name_.c_str());
        if (display_ == nullptr) throw std::runtime_error("cannot open display " + name_);
    }
    ~VirtualDisplay() { XCloseDisplay(display_); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }
    Display* display() const { return display_; }

  private:
    std::optional<Child> server_;
    std::string name_;
    Display* display_ = nullptr;
};

// The viewable top-level window whose name begins with the text; 0 when there is none yet.
Window viewableWindowNamed(Display* display, const std::string& name) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
            if (std::strncmp(title, name.c_str(), name.size()) == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(title);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool holdsMoreThanOneColour(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool varied = false;
    const unsigned long first = XGetPixel(image, 0, 0);
    for (int y = 0; y < attributes.height && !varied; y += 2) {
        for (int x = 0; x < attributes.width && !varied; x += 2)
            varied = XGetPixel(image, x, y) != first;
    }
    XDestroyImage(image);
    return varied;
}

int ignoreXErrors(Display*, XErrorEvent*) {
    return 0; // a window may go away between the query and the look at it
}

// Seconds from the start of the program to its first painted frame.
double secondsToFirstFrame(const VirtualDisplay& screen, const std::vector<std::string>& command,
                           const std::string& windowName,
                           const std::vector<std::string>& environment) {
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> withDisplay = environment;
    withDisplay.push_back("DISPLAY=" + screen.name());
    Child program(command, withDisplay);
    while (true) {
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > giveUpSeconds) throw std::runtime_error(command.front() + " never painted");
        Window window = viewableWindowNamed(screen.display(), windowName);
        if (window != 0 && holdsMoreThanOneColour(screen.display(), window)) return elapsed;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// The settings directory maps drive C: onto the scratch directory, so the command line's
// directory is listed as it would be on the user's disk.
std::string prepareDrive(const std::string& scratch) {
    std::string drive = scratch + "/drive", listing = drive + "/LISTING";
    std::string settings = scratch + "/settings";
    for (const std::string& directory : {drive, listing, settings}) {
        if (::mkdir(directory.c_str(), 0755) != 0) throw std::runtime_error("mkdir " + directory);
    }
    for (int i = 0; i < listingFiles; ++i) {
        std::string name = listing + "/File number " + std::to_string(i) + ".txt";
        int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0 || ::close(fd) != 0) throw std::runtime_error("cannot make " + name);
    }
    std::string systemIni = "[drives]\nC=" + drive + "\n";
    int fd = ::open((settings + "/SYSTEM.INI").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0 ||
        ::write(fd, systemIni.data(), systemIni.size()) != static_cast<ssize_t>(systemIni.size())) {
        throw std::runtime_error("cannot write SYSTEM.INI");
    }
    ::close(fd);
    return listing;
}

void measure(const std::string& scratch) {
    std::string listing = prepareDrive(scratch);
    VirtualDisplay screen;
    XSetErrorHandler(ignoreXErrors);
    std::vector<std::string> environment = {"TRALO_WINDIR=" + scratch + "/settings",
                                            "TRALO_HEADLESS=0"};
    bench::PairedFigure start = bench::secondsFigure("start to first frame", "xmessage", 5.0);
    bench::measurePaired(
        start, bench::roundsBetween(11, 21),
        [&] {
            return secondsToFirstFrame(screen, {TRALO_PROGRAM, listing}, "Tralo", environment);
        },
        [&] {
            return secondsToFirstFrame(screen, {"xmessage", "Tralo"}, "xmessage", environment);
        });
    std::printf("start to first frame: %d files listed; both figures count their process's "
                "start\n",
                listingFiles);
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("startup_bench", measure);
}
