#include "mmsystem/sound_player.h"

#include "win16/mmsystem.h"

namespace win16::mmsystem {

bool PlayRequest::sync() const { return (flags & SND_ASYNC) == 0; }

// Only an asynchronous sound can repeat: a synchronous one would never return.
bool PlayRequest::loop() const { return !sync() && (flags & SND_LOOP) != 0; }

}  // namespace win16::mmsystem
