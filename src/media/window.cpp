#include "media/window.hpp"

#include <climits>
#include <cstdlib>
#include <cmath>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

static_assert(keys::ESCAPE == SDLK_ESCAPE && keys::SPACE == SDLK_SPACE && keys::RETURN == SDLK_RETURN);
static_assert(keys::BACKSPACE == SDLK_BACKSPACE && keys::TAB == SDLK_TAB && keys::DELETE == SDLK_DELETE);
static_assert(keys::UP == SDLK_UP && keys::DOWN == SDLK_DOWN && keys::LEFT == SDLK_LEFT && keys::RIGHT == SDLK_RIGHT);
static_assert(keys::KP_ENTER == SDLK_KP_ENTER && keys::HOME == SDLK_HOME && keys::END == SDLK_END);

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

Window::Window(int w, int h, const std::string& caption) {
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_SHOWN);
    if (!window_) return;
    SDL_SetWindowTitle(window_, caption.c_str());
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // Every drawing operation assumes 32-bit pixels. A window surface of
    // another format gets a buffer of the program's own, copied on present.
    if (surface && surface->format->format == SDL_PIXELFORMAT_RGB888) {
        screen_ = Surface::borrow(surface);
    } else {
        screen_ = Surface::create_opaque(w, h);
        own_buffer_ = true;
    }
    SDL_StartTextInput();
}

Window::~Window() {
    screen_ = Surface{};
    if (window_) SDL_DestroyWindow(window_);
}

std::vector<Event> Window::poll_events() {
    std::vector<Event> batch;
    SDL_Event e;
    // Only what is queued now: events arriving while the batch is handled wait
    // for the next frame.
    SDL_PumpEvents();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        switch (e.type) {
        case SDL_QUIT:
            batch.push_back(Event::quit());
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
        case SDL_MOUSEBUTTONDOWN:
            batch.push_back(Event::mouse_down(e.button.x, e.button.y, e.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            batch.push_back(Event::mouse_up(e.button.x, e.button.y, e.button.button));
            break;
        case SDL_MOUSEMOTION:
            batch.push_back(Event::motion(e.motion.x, e.motion.y, e.motion.state & SDL_BUTTON_LMASK,
                                          e.motion.state & SDL_BUTTON_MMASK, e.motion.state & SDL_BUTTON_RMASK));
            break;
        case SDL_MOUSEWHEEL: {
            int dy = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            Event w = Event::wheel(dy);
            SDL_GetMouseState(&w.x, &w.y);
            batch.push_back(w);
            break;
        }
        default:
            break;
        }
    }
    return batch;
}

void Window::present() {
    if (own_buffer_) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface) SDL_BlitSurface(screen_.sdl(), nullptr, surface, nullptr);
    }
    if (window_) SDL_UpdateWindowSurface(window_);
}

FrameClock::FrameClock(int fps) : frame_ticks_(SDL_GetPerformanceFrequency() / static_cast<Uint64>(fps)) {
    last_ = SDL_GetPerformanceCounter();
}

void FrameClock::tick() {
    Uint64 now = SDL_GetPerformanceCounter();
    Uint64 target = last_ + frame_ticks_;
    if (now < target) {
        Uint64 ms = (target - now) * 1000 / SDL_GetPerformanceFrequency();
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
        while (SDL_GetPerformanceCounter() < target) {
        }
    }
    last_ = SDL_GetPerformanceCounter();
}

struct SdlPlatform::Music {
    Mix_Music* music = nullptr;
    ~Music() {
        if (music) Mix_FreeMusic(music);
    }
};

SdlPlatform::SdlPlatform() : music_(std::make_unique<Music>()) {}

SdlPlatform::~SdlPlatform() {
    music_stop();
}

Point SdlPlatform::pointer() const noexcept {
    Point p;
    SDL_GetMouseState(&p.x, &p.y);
    return p;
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
