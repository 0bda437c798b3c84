#include "mmsystem/sound_system.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "mmsystem/active_sound.h"
#include "mmsystem/file_sink.h"
#include "mmsystem/null_sink.h"
#include "mmsystem/output_level.h"

namespace win16::mmsystem {
namespace {

HostSound& Host() {
    static HostSound host;
    return host;
}

std::unique_ptr<ActiveSound>& TheActiveSound() {
    static std::unique_ptr<ActiveSound> active;
    return active;
}

void Stream(ActiveSound& active, std::unique_ptr<WaveSink> sink, const StreamingTiming& timing) {
    active.owned_player = std::make_unique<StreamingPlayer>(std::move(sink), timing);
    active.player = active.owned_player.get();
}

void UseSingleDevice(ActiveSound& active) {
    active.owned_devices = std::make_unique<SingleWaveDevice>();
    active.devices = active.owned_devices.get();
}

std::unique_ptr<ActiveSound> MakeActiveSound(const SoundConfig& config) {
    auto active = std::make_unique<ActiveSound>();
    switch (config.output) {
        case SoundConfig::Output::kAlsa:
            if (Host().devices == nullptr || Host().sink == nullptr) {
                UseSingleDevice(*active);
                Stream(*active, std::make_unique<NullSink>(), config.timing);
                break;
            }
            active->owned_devices = Host().devices(config.alsa_device);
            active->devices = active->owned_devices.get();
            Stream(*active, Host().sink(config.alsa_device), config.timing);
            break;
        case SoundConfig::Output::kNull:
            UseSingleDevice(*active);
            Stream(*active, std::make_unique<NullSink>(), config.timing);
            break;
        case SoundConfig::Output::kFile:
            UseSingleDevice(*active);
            Stream(*active, std::make_unique<FileSink>(config.file_path), config.timing);
            break;
        case SoundConfig::Output::kCustom:
            UseSingleDevice(*active);
            Stream(*active, config.make_sink ? config.make_sink() : std::make_unique<NullSink>(), config.timing);
            break;
        case SoundConfig::Output::kRecording:
            active->recording = config.recording ? config.recording : std::make_shared<RecordingSink>();
            active->devices = active->recording.get();
            active->player = active->recording.get();
            break;
    }
    if (!config.log_path.empty()) {
        active->log = SoundLog::Open(config.log_path);
        if (!active->log) std::fprintf(stderr, "sound log %s cannot be written\n", config.log_path.c_str());
    }
    return active;
}

}  // namespace

SoundConfig SoundConfigFromEnvironment() {
    SoundConfig config;
    const char* audio = std::getenv("NOZOS_AUDIO");
    const std::string_view value = audio != nullptr ? audio : "";
    if (value == "null") {
        config.output = SoundConfig::Output::kNull;
    } else if (value.starts_with("file:") && value.size() > 5) {
        config.output = SoundConfig::Output::kFile;
        config.file_path = value.substr(5);
    } else if (value.starts_with("alsa:") && value.size() > 5) {
        config.alsa_device = value.substr(5);
    } else if (!value.empty() && value != "alsa") {
        std::fprintf(stderr, "NOZOS_AUDIO=%s is not alsa, alsa:PCM, null or file:PATH; using alsa\n", audio);
    }
    if (const char* log = std::getenv("NOZOS_SOUND_LOG"); log != nullptr) config.log_path = log;
    return config;
}

void SetHostSound(HostSound host) {
    std::lock_guard lock(ActiveSoundMutex());
    Host() = host;
}

std::mutex& ActiveSoundMutex() {
    static std::mutex mutex;
    return mutex;
}

ActiveSound& ActiveSoundLocked() {
    auto& active = TheActiveSound();
    if (!active) {
        ResetDeviceLevels();
        active = MakeActiveSound(SoundConfigFromEnvironment());
    }
    return *active;
}

void StartSound(const SoundConfig& config) {
    std::lock_guard lock(ActiveSoundMutex());
    TheActiveSound().reset();
    ResetDeviceLevels();
    TheActiveSound() = MakeActiveSound(config);
}

void StopSound() {
    std::lock_guard lock(ActiveSoundMutex());
    TheActiveSound().reset();
}

}  // namespace win16::mmsystem
