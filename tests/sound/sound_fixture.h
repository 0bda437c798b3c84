// A sound service on the recording backend and a virtual clock, as the
// in-process tests of a whole program run it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kernel/time_source.h"
#include "mmsystem/memory_image.h"
#include "mmsystem/sound_system.h"
#include "wave_builder.h"

namespace sound_test {

using win16::mmsystem::PlayedSound;
using win16::mmsystem::RecordingSink;
using win16::mmsystem::SoundConfig;

// A private directory for files a test writes, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nozos-sound-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    const std::string text = ReadText(path);
    Bytes out(text.size());
    std::memcpy(out.data(), text.data(), text.size());
    return out;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The DOS spelling (drive Z: is the root) of an absolute Unix path.
inline std::string DosPath(const std::filesystem::path& path) {
    std::string dos = "Z:" + path.string();
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

class RecordedSound : public ::testing::Test {
protected:
    void SetUp() override {
        win16::SetTimeSource(&clock_);
        Start({});
    }
    void TearDown() override {
        win16::mmsystem::StopSound();
        win16::SetMemoryImageNamer(nullptr);
        win16::SetTimeSource(nullptr);
    }
    void Start(RecordingSink::Devices devices) {
        recording_ = std::make_shared<RecordingSink>(std::move(devices));
        SoundConfig config;
        config.output = SoundConfig::Output::kRecording;
        config.recording = recording_;
        config.log_path = (dir_ / "sound.log").string();
        win16::mmsystem::StartSound(config);
    }
    std::string Log() const { return ReadText(dir_ / "sound.log"); }

    win16::VirtualTimeSource clock_{0};
    TempDir dir_;
    std::shared_ptr<RecordingSink> recording_;
};

}  // namespace sound_test
