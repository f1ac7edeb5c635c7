// MessageBeep's sound: a short tone through the desktop's audio, or silence
// when there is no audio device.
#pragma once

#include <SDL2/SDL_audio.h>

#include "win/types.h"

namespace backend {

class Beeper {
public:
    Beeper() = default;
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // Sounds the tone of MessageBeep kind `type` (the audio device opens on
    // first use). Answers false when there is no audio device.
    bool beep(UINT type);

private:
    bool open();

    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    int rate_ = 22050;
};

}  // namespace backend
