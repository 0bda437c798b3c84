// sndPlaySound: the requests of a program, turned into sounds.
#include <string>

#include "kernel/cp932.h"
#include "kernel/dospath.h"
#include "kernel/profile_store.h"
#include "kernel/task_block.h"
#include "kernel/time_source.h"
#include "mmsystem/active_sound.h"
#include "mmsystem/memory_image.h"
#include "win16/mmsystem.h"

namespace win16::mmsystem {
namespace {

// The request as the log and the recording backend name it, on one line.
std::string RequestName(LPCSTR sound, UINT flags) {
    if (sound == nullptr) return "-";
    std::string name = (flags & SND_MEMORY) != 0 ? MemoryImageName(sound) : cp932::ToUtf8(sound);
    for (char& c : name)
        if (c == '\n' || c == '\r') c = '?';
    return name;
}

std::shared_ptr<const Sound> LoadRequested(LPCSTR sound, UINT flags) {
    if ((flags & SND_MEMORY) != 0) {
        // A synchronous caller keeps its image until the call returns; an
        // asynchronous one may free it at once, so its samples are copied.
        return LoadSoundImage(sound, MemoryImageExtent(sound), (flags & SND_ASYNC) != 0);
    }
    const auto path = dos::ToUnixPath(sound);
    return path ? LoadSoundFile(*path) : nullptr;
}

void Announce(ActiveSound& active, const SoundRequestRecord& request) {
    if (active.log) active.log->Write(request);
    if (active.recording) active.recording->RecordRequest(request);
}

}  // namespace
}  // namespace win16::mmsystem

BOOL WINAPI sndPlaySound(LPCSTR lpszSoundName, UINT wFlags) {
    using namespace win16::mmsystem;
    // A synchronous sound blocks the task: what it drew shows first.
    if (lpszSoundName != nullptr && (wFlags & SND_ASYNC) == 0) win16::kernel::BeforeTaskBlocks();
    return WithActiveSound([&](ActiveSound& active) -> BOOL {
        const std::string name = RequestName(lpszSoundName, wFlags);
        Announce(active, {win16::Time().MonotonicMs(), wFlags, name});
        if (lpszSoundName == nullptr) {
            active.player->Stop();
            return TRUE;
        }
        if ((wFlags & SND_NOSTOP) != 0 && active.player->IsPlaying()) return FALSE;
        // A sound ends the burst of profile writes as a wait does: what the
        // program wrote is on disk before a sound that may block it starts.
        win16::kernel::WritePendingProfiles();
        auto sound = LoadRequested(lpszSoundName, wFlags);
        if (!sound) {
            // What cannot be played is silence, which ends the sound before.
            active.player->Stop();
            return FALSE;
        }
        active.player->Play({std::move(sound), wFlags, name});
        return TRUE;
    });
}
