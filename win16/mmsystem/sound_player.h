// What the sound service asks of a backend: play one sound at a time.
#pragma once

#include <memory>
#include <string>

#include "mmsystem/sound.h"

namespace win16::mmsystem {

// One request as the sound service passes it on.
struct PlayRequest {
    std::shared_ptr<const Sound> sound;  // never null
    unsigned flags = 0;                  // as sndPlaySound was given them
    std::string name;                    // as the sound log names it
    bool sync() const;
    bool loop() const;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Ends whatever plays and plays `request`: a synchronous one returns once
    // it has been heard, any other at once.
    virtual void Play(const PlayRequest& request) = 0;
    // Ends whatever plays; returns once it is silent.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
};

}  // namespace win16::mmsystem
