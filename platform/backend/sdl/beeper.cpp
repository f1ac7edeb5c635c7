/*
 * Plays MessageBeep alerts as a 120 ms sine tone on an SDL audio device that opens on the first
 * beep and stays open until the Beeper is destroyed. The alert kind picks the pitch; the tone is
 * built as 16-bit mono samples and queued, so the call does not wait for it to play.
 */
#include "platform/backend/sdl/beeper.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "win/user.h"

namespace backend {

namespace {

constexpr int kToneMs = 120;
constexpr int kFadeMs = 8;

// Each kind of alert has a pitch of its own.
double pitch_of(UINT type) {
    // Only the icon bits choose the pitch; a type with none of the four listed icons gets 880 Hz.
    switch (type & 0xF0) {
        case MB_ICONHAND:
            return 440.0;
        case MB_ICONQUESTION:
            return 660.0;
        case MB_ICONEXCLAMATION:
            return 740.0;
        case MB_ICONASTERISK:
            return 1040.0;
        default:
            return 880.0;
    }
}

}  // namespace

Beeper::~Beeper() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (tried_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Beeper::open() {
    // tried_ makes a failed open final: later beeps answer false without trying again.
    if (tried_) return device_ != 0;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool Beeper::beep(UINT type) {
    if (!open()) return false;
    // A beep while a second of sound still waits is dropped, not stacked up.
    if (SDL_GetQueuedAudioSize(device_) > static_cast<Uint32>(rate_ * 2)) return true;
    // At 22050 Hz this is 2646 samples, with a 176-sample linear fade at each end so the tone does
    // not click.
    int n = rate_ * kToneMs / 1000;
    int fade = rate_ * kFadeMs / 1000;
    double step = 2.0 * std::numbers::pi * pitch_of(type) / rate_;
    std::vector<Sint16> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double gain = 1.0;
        if (i < fade) gain = static_cast<double>(i) / fade;
        if (n - i < fade) gain = static_cast<double>(n - i) / fade;
        samples[static_cast<std::size_t>(i)] =
            static_cast<Sint16>(std::sin(step * i) * 8000.0 * gain);
    }
    return SDL_QueueAudio(device_, samples.data(),
                          static_cast<Uint32>(samples.size() * sizeof(Sint16))) == 0;
}

}  // namespace backend
