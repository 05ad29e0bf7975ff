#include "display/sdl_backend.h"

#include "display/desktop_bell.h"
#include "display/key_characters.h"
#include "display/sdl_keys.h"
#include "display/utf8.h"
#include "display/x_window_watch.h"

#include <platform/keys.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace display {

namespace {

HostWindowOptions& chosenOptions() {
    static HostWindowOptions options = [] {
        HostWindowOptions defaults;
        if (const char* scale = std::getenv("TRALO_SCALE"))
            defaults.scale = std::clamp(std::atoi(scale), 1, 8);
        return defaults;
    }();
    return options;
}

int virtualKeyOfButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return VK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

class SdlBackend : public Backend {
  public:
    SdlBackend(SDL_Window* window, const HostWindowOptions& options)
        : Backend(Framebuffer(options.width, options.height)), window_(window),
          scale_(options.scale) {}

    ~SdlBackend() override {
        // Closing SDL's connections to the X server would make Xlib report the requests that
        // failed on a window destroyed from outside, with SDL's handler back in place, which
        // ends the process with an error: such a window is left to the end of the process.
        if (watchedWindowGone()) return;
        for (auto& [image, cursor] : cursors_)
            SDL_FreeCursor(cursor);
        SDL_DestroyWindow(window_);
        SDL_Quit(); // the display is SDL's only user; this also ends SDL's D-Bus connection
    }

    void present(std::span<const RECT> changed) override;
    bool waitEvent(HostEvent& event, int timeoutMilliseconds) override;
    void setCursor(const CursorImage* image) override;
    void wake() override {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event); // SDL's queue takes events from any thread
    }
    std::string clipboardText() override {
        char* text = SDL_GetClipboardText();
        if (text == nullptr) return {};
        std::string ansi = utf8ToAnsi(text);
        SDL_free(text);
        return ansi;
    }
    void setClipboardText(std::string_view text) override {
        SDL_SetClipboardText(ansiToUtf8(text).c_str());
    }
    void beep() override;
    void setTitle(const char* title) override {
        if (watchedWindowGone()) return;
        SDL_SetWindowTitle(window_, ansiToUtf8(title).c_str());
    }

  private:
    void translate(const SDL_Event& event);
    void reportWindowGone();
    void translateWindowEvent(const SDL_WindowEvent& event);
    void translateKey(const SDL_KeyboardEvent& event);
    void translateText(const SDL_TextInputEvent& event);
    void translateButton(const SDL_MouseButtonEvent& event);
    HostEvent mouseEvent(HostEventType type, int hostX, int hostY) const;
    void resizeScreen(int hostWidth, int hostHeight);
    SDL_Cursor* cursorFor(const CursorImage& image);

    SDL_Window* window_;
    int scale_;
    bool goneReported_ = false;
    unsigned buttons_ = 0;
    std::deque<HostEvent> pending_;
    std::unordered_map<const CursorImage*, SDL_Cursor*> cursors_;
};

void SdlBackend::present(std::span<const RECT> changed) {
    if (watchedWindowGone()) return; // nothing is left to draw on
    SDL_Surface* windowSurface = SDL_GetWindowSurface(window_);
    if (windowSurface == nullptr) return;
    Framebuffer& pixels = framebuffer();
    SDL_Surface* screenSurface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.row(0), pixels.width(), pixels.height(), 32,
                                           pixels.width() * 4, SDL_PIXELFORMAT_XRGB8888);
    if (screenSurface == nullptr) return;
    std::vector<SDL_Rect> hostRects;
    for (const RECT& r : changed) {
        SDL_Rect source{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_Rect target{r.left * scale_, r.top * scale_, source.w * scale_, source.h * scale_};
        if (scale_ == 1)
            SDL_BlitSurface(screenSurface, &source, windowSurface, &target);
        else
            SDL_BlitScaled(screenSurface, &source, windowSurface, &target);
        hostRects.push_back(target);
    }
    SDL_FreeSurface(screenSurface);
    SDL_UpdateWindowSurfaceRects(window_, hostRects.data(), static_cast<int>(hostRects.size()));
}

bool SdlBackend::waitEvent(HostEvent& event, int timeoutMilliseconds) {
    const Uint64 deadline =
        SDL_GetTicks64() + static_cast<Uint64>(std::max(timeoutMilliseconds, 0));
    while (pending_.empty()) {
        SDL_Event sdlEvent;
        int got = 0;
        if (timeoutMilliseconds < 0) {
            got = SDL_WaitEvent(&sdlEvent);
        } else {
            const Uint64 now = SDL_GetTicks64();
            got = now >= deadline
                      ? SDL_PollEvent(&sdlEvent)
                      : SDL_WaitEventTimeout(&sdlEvent, static_cast<int>(deadline - now));
        }
        if (got != 0) translate(sdlEvent);
        // An X request on the destroyed window may have failed meanwhile, with no event left.
        if (watchedWindowGone()) reportWindowGone();
        if (got == 0 && pending_.empty()) return false;
    }
    event = pending_.front();
    pending_.pop_front();
    return true;
}

void SdlBackend::translate(const SDL_Event& event) {
    if (tellsWindowGone(event)) {
        reportWindowGone();
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        pending_.push_back({.type = HostEventType::CloseRequest});
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        translateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        pending_.push_back(mouseEvent(HostEventType::MouseMove, event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        translateButton(event.button);
        break;
    case SDL_USEREVENT:
        pending_.push_back({.type = HostEventType::Wake});
        break;
    case SDL_MOUSEWHEEL: {
        HostEvent wheel = mouseEvent(HostEventType::Wheel, event.wheel.mouseX, event.wheel.mouseY);
        wheel.wheelSteps =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (wheel.wheelSteps != 0) pending_.push_back(wheel);
        break;
    }
    default:
        break;
    }
}

// Once: the platform then ends the session.
void SdlBackend::reportWindowGone() {
    if (goneReported_) return;
    goneReported_ = true;
    pending_.push_back({.type = HostEventType::WindowGone});
}

void SdlBackend::translateWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        resizeScreen(event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_EXPOSED: {
        // The framebuffer holds the whole screen, so the host is served without the program.
        const RECT all = framebuffer().bounds();
        present({&all, 1});
        break;
    }
    default:
        break;
    }
}

void SdlBackend::resizeScreen(int hostWidth, int hostHeight) {
    framebuffer().resize(std::max(hostWidth / scale_, 1), std::max(hostHeight / scale_, 1));
    // The strip a scale leaves over at the right and bottom edges is never drawn: keep it black.
    if (SDL_Surface* windowSurface = SDL_GetWindowSurface(window_))
        SDL_FillRect(windowSurface, nullptr, 0);
    HostEvent resized{.type = HostEventType::Resized};
    resized.width = framebuffer().width();
    resized.height = framebuffer().height();
    pending_.push_back(resized);
}

void SdlBackend::translateKey(const SDL_KeyboardEvent& event) {
    const int virtualKey = virtualKeyOf(event.keysym);
    if (virtualKey == 0) return;
    HostEvent key{.type =
                      event.type == SDL_KEYDOWN ? HostEventType::KeyDown : HostEventType::KeyUp};
    key.virtualKey = virtualKey;
    key.repeat = event.repeat != 0;
    key.modifiers = modifiersOf(event.keysym.mod);
    key.buttons = buttons_;
    if (key.type == HostEventType::KeyDown)
        key.character = controlCharacter(virtualKey, key.modifiers);
    pending_.push_back(key);
}

void SdlBackend::translateText(const SDL_TextInputEvent& event) {
    HostEvent character{.type = HostEventType::Character};
    character.modifiers = modifiersOf(static_cast<Uint16>(SDL_GetModState()));
    character.buttons = buttons_;
    for (char c : utf8ToAnsi(event.text)) {
        character.character = static_cast<unsigned char>(c);
        pending_.push_back(character);
    }
}

void SdlBackend::translateButton(const SDL_MouseButtonEvent& event) {
    const int button = virtualKeyOfButton(event.button);
    if (button == 0) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down)
        buttons_ |= buttonBitOf(button);
    else
        buttons_ &= ~buttonBitOf(button);
    HostEvent press =
        mouseEvent(down ? HostEventType::ButtonDown : HostEventType::ButtonUp, event.x, event.y);
    press.button = button;
    press.clicks = down ? event.clicks : 0;
    pending_.push_back(press);
}

HostEvent SdlBackend::mouseEvent(HostEventType type, int hostX, int hostY) const {
    HostEvent event{.type = type};
    event.x = hostX / scale_;
    event.y = hostY / scale_;
    event.modifiers = modifiersOf(static_cast<Uint16>(SDL_GetModState()));
    event.buttons = buttons_;
    return event;
}

void SdlBackend::setCursor(const CursorImage* image) {
    if (watchedWindowGone()) return;
    if (image == nullptr) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    if (SDL_Cursor* cursor = cursorFor(*image)) {
        SDL_SetCursor(cursor);
        SDL_ShowCursor(SDL_ENABLE);
    }
}

SDL_Cursor* SdlBackend::cursorFor(const CursorImage& image) {
    if (auto known = cursors_.find(&image); known != cursors_.end()) return known->second;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, image.width * scale_, image.height * scale_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            row[x] = image.pixels[static_cast<std::size_t>(y / scale_) * image.width + x / scale_];
    }
    SDL_Cursor* cursor =
        SDL_CreateColorCursor(surface, image.hotSpotX * scale_, image.hotSpotY * scale_);
    SDL_FreeSurface(surface);
    if (cursor != nullptr) cursors_[&image] = cursor;
    return cursor;
}

// A scaled window larger than the host's screen would open partly out of sight.
HostWindowOptions fitToDisplay(HostWindowOptions options) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return options;
    options.width = std::clamp(usable.w / options.scale, 1, options.width);
    options.height = std::clamp(usable.h / options.scale, 1, options.height);
    return options;
}

bool environmentHas(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

bool environmentHasPath(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] == '/';
}

// libwayland looks for the compositor's socket in XDG_RUNTIME_DIR unless WAYLAND_SOCKET or
// an absolute WAYLAND_DISPLAY names it; with none of them it prints a complaint of its own
// before Tralo's message.
bool waylandCanLook() {
    return environmentHas("WAYLAND_SOCKET") || environmentHasPath("WAYLAND_DISPLAY") ||
           environmentHasPath("XDG_RUNTIME_DIR");
}

// The desktop drivers that may reach a display from this environment, for SDL's hint.
std::string desktopVideoDrivers() {
    std::string drivers = environmentHas("DISPLAY") ? "x11" : "";
    if (waylandCanLook()) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

std::string noDisplayReason() {
    if (environmentHas("WAYLAND_DISPLAY")) return "WAYLAND_DISPLAY is set, XDG_RUNTIME_DIR is not";
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

} // namespace

void SdlBackend::beep() {
    if (!watchedWindowGone()) ringDesktopBell(window_);
}

HostWindowOptions hostWindowOptions() {
    return chosenOptions();
}

void setHostWindowOptions(const HostWindowOptions& options) {
    chosenOptions() = options;
}

std::unique_ptr<Backend> openHostWindow(const HostWindowOptions& options, std::string& error) {
    // Without a display SDL would fall back to its off-screen driver, and Tralo would run
    // unseen; only a desktop's drivers make a host window, unless the user chose one (the
    // environment's SDL_VIDEODRIVER outranks the hint).
    const std::string drivers = desktopVideoDrivers();
    const bool userChoseDriver = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (drivers.empty() && !userChoseDriver) {
        error = noDisplayReason();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window surface is written by the CPU; a GPU renderer behind it would gain nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const HostWindowOptions fitting = fitToDisplay(options);
    // A second press makes a double click only inside the 4-pixel square of SM_CXDOUBLECLK
    // around the first. SDL's own radius of 32 host pixels would turn quick clicks on
    // neighbouring list rows into a double click that opens the second row.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(2 * fitting.scale).c_str());
    SDL_Window* window = SDL_CreateWindow("Tralo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          fitting.width * fitting.scale,
                                          fitting.height * fitting.scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    watchForDestruction(window);
    SDL_StartTextInput();
    return std::make_unique<SdlBackend>(window, fitting);
}

} // namespace display
