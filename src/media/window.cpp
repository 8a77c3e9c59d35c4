#include "media/window.hpp"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "media/color.hpp"
#include "media/letterbox.hpp"

static_assert(keys::ESCAPE == SDLK_ESCAPE && keys::SPACE == SDLK_SPACE && keys::RETURN == SDLK_RETURN);
static_assert(keys::BACKSPACE == SDLK_BACKSPACE && keys::TAB == SDLK_TAB && keys::DELETE == SDLK_DELETE);
static_assert(keys::UP == SDLK_UP && keys::DOWN == SDLK_DOWN && keys::LEFT == SDLK_LEFT && keys::RIGHT == SDLK_RIGHT);
static_assert(keys::KP_ENTER == SDLK_KP_ENTER && keys::HOME == SDLK_HOME && keys::END == SDLK_END);
static_assert(keys::F1 == SDLK_F1 && keys::KP_MINUS == SDLK_KP_MINUS && keys::KP_PLUS == SDLK_KP_PLUS &&
              keys::KP_0 == SDLK_KP_0);

MediaSystem::MediaSystem() {
    // Presenting through software GL costs about 30 times more than a plain
    // copy of the back buffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        audio_ok_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
    }
}

namespace {

void shut_media_down() {
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        Mix_HaltMusic();
        Mix_CloseAudio();
    }
    Mix_Quit();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

}  // namespace

MediaSystem::~MediaSystem() { shut_media_down(); }

namespace {

// The dummy and offscreen drivers make up a display (the dummy's is 1024 x
// 768): a headless run keeps the picture's size, as the tests expect.
bool display_is_real() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

Window::Window(int w, int h, const std::string& caption) : picture_{w, h} {
    fit_to_screen(caption);
    if (!window_) return;
    lay_out();
    SDL_StartTextInput();
}

void Window::fit_to_screen(const std::string& caption) {
    SDL_Rect usable{};
    const bool fit = display_is_real() && SDL_GetDisplayUsableBounds(0, &usable) == 0;
    const Size room{usable.w, usable.h};
    const Size size = fit ? opening_size(picture_, room, Size{}) : picture_;
    // A window that had to shrink is placed in the usable area, where a
    // window manager that takes the program's word (or none) would otherwise
    // leave it across a panel.
    const bool shrunk = size != picture_;
    window_ = SDL_CreateWindow(caption.c_str(), shrunk ? usable.x + (room.w - size.w) / 2 : SDL_WINDOWPOS_UNDEFINED,
                               shrunk ? usable.y + (room.h - size.h) / 2 : SDL_WINDOWPOS_UNDEFINED, size.w, size.h,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return;
    SDL_SetWindowTitle(window_, caption.c_str());
    const Size smallest = smallest_window(picture_);
    SDL_SetWindowMinimumSize(window_, smallest.w, smallest.h);
    // The frame the window manager adds is known only once the window is
    // shown; where the framed window does not fit, it shrinks into the room.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!fit || SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    const Size frame{left + right, top + bottom};
    const Size framed = opening_size(picture_, room, frame);
    if (framed == size) return;
    SDL_SetWindowSize(window_, framed.w, framed.h);
    SDL_SetWindowPosition(window_, usable.x + left + (room.w - frame.w - framed.w) / 2,
                          usable.y + top + (room.h - frame.h - framed.h) / 2);
}

void Window::lay_out() {
    // SDL frees the window's old pixels when it makes the new ones: nothing
    // may keep pointing at them.
    if (screen_borrowed_) screen_ = Surface{};
    screen_borrowed_ = false;
    output_ = Surface{};
    SDL_GetWindowSize(window_, &window_size_.w, &window_size_.h);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    output_size_ = surface ? Size{surface->w, surface->h} : window_size_;
    // Every drawing operation assumes 32-bit pixels. A window that has them
    // at the picture's size, as every headless run and a window at its
    // opening size on a large screen do, is drawn into straight: nothing is
    // copied on present.
    if (surface && surface->format->format == SDL_PIXELFORMAT_RGB888 && output_size_ == picture_) {
        screen_ = Surface::borrow(surface);
        screen_borrowed_ = true;
        return;
    }
    if (!screen_) screen_ = Surface::create_opaque(picture_.w, picture_.h);
    output_ = Surface::borrow(surface);
    // The bars are filled once: present only ever copies inside them.
    output_.fill(DARK);
}

Window::~Window() {
    screen_ = Surface{};
    output_ = Surface{};
    if (window_) SDL_DestroyWindow(window_);
}

Point Window::picture_point(Point window_point) const noexcept {
    return ::picture_point(window_point, picture_, window_size_, output_size_);
}

std::vector<Event> Window::poll_events() {
    std::vector<Event> batch;
    SDL_Event e;
    // Only what is queued now: events arriving while the batch is handled wait
    // for the next frame.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        touched_ = true;
        switch (e.type) {
        case SDL_QUIT:
            batch.push_back(Event::quit());
            break;
        case SDL_WINDOWEVENT:
            // At once, so that the pointer positions after it map by the new size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) lay_out();
            break;
        case SDL_KEYDOWN:
            batch.push_back(Event::key_down(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            batch.push_back(Event::key_up(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            add_typed_text(batch, e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const Point p = picture_point(Point{e.button.x, e.button.y});
            batch.push_back(Event::mouse_down(p.x, p.y, e.button.button));
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const Point p = picture_point(Point{e.button.x, e.button.y});
            batch.push_back(Event::mouse_up(p.x, p.y, e.button.button));
            break;
        }
        case SDL_MOUSEMOTION: {
            const Point p = picture_point(Point{e.motion.x, e.motion.y});
            batch.push_back(Event::motion(p.x, p.y, e.motion.state & SDL_BUTTON_LMASK,
                                          e.motion.state & SDL_BUTTON_MMASK, e.motion.state & SDL_BUTTON_RMASK));
            break;
        }
        case SDL_MOUSEWHEEL: {
            int dy = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            Event w = Event::wheel(dy);
            Point p;
            SDL_GetMouseState(&p.x, &p.y);
            p = picture_point(p);
            w.x = p.x;
            w.y = p.y;
            batch.push_back(w);
            break;
        }
        default:
            break;
        }
    }
    return batch;
}

bool Window::take_touched() noexcept {
    const bool touched = touched_;
    touched_ = false;
    return touched;
}

void Window::present() {
    if (!window_) return;
    if (output_) output_.blit_scaled(screen_, letterbox_area(picture_, output_size_));
    SDL_UpdateWindowSurface(window_);
}

FrameClock::FrameClock(int fps) : frame_ticks_(SDL_GetPerformanceFrequency() / static_cast<Uint64>(fps)) {
    last_ = SDL_GetPerformanceCounter();
}

void FrameClock::tick() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 target = last_ + frame_ticks_;
    if (now >= target) {
        // A long frame: nothing catches up.
        last_ = now;
        return;
    }
    const auto ns = static_cast<std::int64_t>((target - now) * 1'000'000'000 / SDL_GetPerformanceFrequency());
    std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    // A sleep ends a little late, a tenth of a millisecond or so. The next
    // frame is counted from when this one was due, so that the lateness does
    // not slow the pace below the rate; a wake-up later than that is the
    // machine being busy, and counts like a long frame.
    const Uint64 woke = SDL_GetPerformanceCounter();
    last_ = woke - target < frame_ticks_ / 16 ? target : woke;
}

struct SdlPlatform::Music {
    Mix_Music* music = nullptr;
    ~Music() {
        if (music) Mix_FreeMusic(music);
    }
};

SdlPlatform::SdlPlatform(const Window& window) : window_(window), music_(std::make_unique<Music>()) {}

SdlPlatform::~SdlPlatform() {
    music_stop();
}

Point SdlPlatform::pointer() const noexcept {
    Point p;
    SDL_GetMouseState(&p.x, &p.y);
    return window_.picture_point(p);
}

MouseButtons SdlPlatform::buttons() const noexcept {
    Uint32 s = SDL_GetMouseState(nullptr, nullptr);
    return MouseButtons{(s & SDL_BUTTON_LMASK) != 0, (s & SDL_BUTTON_MMASK) != 0, (s & SDL_BUTTON_RMASK) != 0};
}

Modifiers SdlPlatform::modifiers() const noexcept {
    SDL_Keymod m = SDL_GetModState();
    return Modifiers{(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0, (m & KMOD_ALT) != 0};
}

void SdlPlatform::music_load(const std::filesystem::path& file) noexcept {
    if (music_->music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_->music);
        music_->music = nullptr;
    }
    music_->music = Mix_LoadMUS(file.string().c_str());
}

void SdlPlatform::music_set_volume(double volume) noexcept {
    if (!std::isfinite(volume)) return;
    volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlPlatform::music_play_looping() noexcept {
    if (music_->music) Mix_PlayMusic(music_->music, -1);
}

std::string SdlPlatform::clipboard_text() const {
    // SDL gives an empty text, never null, when there is none; it is freed either way.
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string copy(text);
    SDL_free(text);
    return copy;
}

void SdlPlatform::set_clipboard_text(const std::string& text) noexcept { SDL_SetClipboardText(text.c_str()); }

void SdlPlatform::music_stop() noexcept {
    if (SDL_WasInit(SDL_INIT_AUDIO)) Mix_HaltMusic();
}

std::filesystem::path executable_dir() {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path p(base);
        SDL_free(base);
        return p.lexically_normal();
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    return std::filesystem::current_path(ec);
}

void quit_process(int status) {
    shut_media_down();
    std::_Exit(status);
}
