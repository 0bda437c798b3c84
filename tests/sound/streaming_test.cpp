// The playback thread and the null, file and scripted outputs, through
// sndPlaySound in real time.
#include <condition_variable>
#include <mutex>

#include "mmsystem/pcm_convert.h"
#include "mmsystem/wave_file.h"
#include "sound_fixture.h"
#include "win16/mmsystem.h"

namespace sound_test {
namespace {

using win16::mmsystem::StartSound;
using win16::mmsystem::StopSound;

const PcmFormat kVoice{1, 22050, 8};

LPCSTR Image(const Bytes& wave) { return reinterpret_cast<LPCSTR>(wave.data()); }

Bytes DataOf(const Bytes& file) {
    const auto layout = win16::mmsystem::ParseWave(file);
    if (!layout) return {};
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(layout->data_offset),
                 file.begin() + static_cast<std::ptrdiff_t>(layout->data_offset + layout->data_bytes));
}

class FileOutput : public ::testing::Test {
protected:
    void SetUp() override {
        SoundConfig config;
        config.output = SoundConfig::Output::kFile;
        config.file_path = path_.string();
        StartSound(config);
    }
    void TearDown() override { StopSound(); }
    // The file as it stands, which must always be a complete WAV file.
    Bytes Heard() const {
        const Bytes file = ReadBytes(path_);
        EXPECT_TRUE(win16::mmsystem::ParseWave(file)) << "not a complete WAV file";
        return file;
    }

    TempDir dir_;
    std::filesystem::path path_ = dir_ / "out.wav";
};

TEST_F(FileOutput, APhraseLandsSampleForSampleOneAfterAnother) {
    const Bytes a = Ramp(kVoice, 4410, 1), b = Ramp(kVoice, 2205, 2), c = Ramp(kVoice, 9999, 3);
    Bytes expected;
    for (const Bytes* samples : {&a, &b, &c}) {
        const Bytes wave = Wave(kVoice, *samples);
        EXPECT_TRUE(sndPlaySound(Image(wave), SND_MEMORY | SND_NODEFAULT));
        expected.insert(expected.end(), samples->begin(), samples->end());
        EXPECT_EQ(DataOf(Heard()), expected) << "complete after each sound";
    }
    const auto layout = win16::mmsystem::ParseWave(Heard());
    EXPECT_EQ(layout->format, kVoice);
}

TEST_F(FileOutput, ConvertsLaterSoundsToTheFormatOfTheFirst) {
    const PcmFormat first{2, 44100, 16};
    const PcmFormat later{1, 11025, 8};
    const Bytes a = Ramp(first, 100, 4), b = Ramp(later, 300, 5);
    sndPlaySound(Image(Wave(first, a)), SND_MEMORY);
    sndPlaySound(Image(Wave(later, b)), SND_MEMORY);

    Bytes expected = a;
    win16::mmsystem::PcmConverter convert(later, first);
    convert.Convert(b, expected);
    convert.Finish(expected);
    const Bytes file = Heard();
    EXPECT_EQ(win16::mmsystem::ParseWave(file)->format, first);
    EXPECT_EQ(DataOf(file), expected);
    EXPECT_EQ(expected.size() - a.size(), 1200u * first.FrameBytes());
}

TEST_F(FileOutput, AnAsynchronousImageMayBeFreedAndALoopIsWrittenOnce) {
    const Bytes loop_samples = Ramp(kVoice, 3000, 6), next = Ramp(kVoice, 500, 7);
    {
        const Bytes wave = Wave(kVoice, loop_samples);
        EXPECT_TRUE(sndPlaySound(Image(wave), SND_MEMORY | SND_ASYNC | SND_LOOP));
    }  // freed while it plays
    const Bytes wave = Wave(kVoice, next);
    EXPECT_FALSE(sndPlaySound(Image(wave), SND_MEMORY | SND_NOSTOP)) << "the loop goes on";
    EXPECT_TRUE(sndPlaySound(Image(wave), SND_MEMORY));
    Bytes expected = loop_samples;
    expected.insert(expected.end(), next.begin(), next.end());
    EXPECT_EQ(DataOf(Heard()), expected);
}

TEST(NullOutput, TakesEverythingAtOnceAndCountsOneDevice) {
    SoundConfig config;
    config.output = SoundConfig::Output::kNull;
    StartSound(config);
    const PcmFormat slow{1, 1000, 8};
    // Ten minutes: the test would time out if this were played in real time.
    EXPECT_TRUE(sndPlaySound(Image(Wave(slow, Ramp(slow, 600000, 1))), SND_MEMORY));
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    EXPECT_EQ(midiOutGetNumDevs(), 0u);
    StopSound();
}

// A device that plays in real time as far as the player can tell and logs
// every call (a run of writes as one).
class ScriptedSink final : public win16::mmsystem::WaveSink {
public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> calls;
        size_t writes = 0;

        void Add(std::string call) {
            std::lock_guard lock(mutex);
            calls.push_back(std::move(call));
            changed.notify_all();
        }
        template <typename Until>
        bool WaitFor(Until until) {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(10), until);
        }
    };
    explicit ScriptedSink(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    bool Begin(const PcmFormat& f) override {
        shared_->Add("begin " + std::to_string(f.rate));
        return true;
    }
    bool Write(std::span<const std::byte>) override {
        std::lock_guard lock(shared_->mutex);
        shared_->writes++;
        if (shared_->calls.empty() || shared_->calls.back() != "write") shared_->calls.push_back("write");
        shared_->changed.notify_all();
        return true;
    }
    void End() override { shared_->Add("end"); }
    void WaitNearlyPlayed() override { shared_->Add("wait"); }
    void Discard() override { shared_->Add("discard"); }
    std::chrono::milliseconds KeepAlive() override { return std::chrono::milliseconds(5); }
    void Close() override { shared_->Add("close"); }
    bool PlaysInRealTime() const override { return true; }

private:
    std::shared_ptr<Shared> shared_;
};

class Streaming : public ::testing::Test {
protected:
    void Start(std::chrono::milliseconds idle_close) {
        SoundConfig config;
        config.output = SoundConfig::Output::kCustom;
        config.make_sink = [shared = shared_] { return std::make_unique<ScriptedSink>(shared); };
        config.timing.idle_close = idle_close;
        StartSound(config);
    }
    void TearDown() override { StopSound(); }
    std::vector<std::string> Calls() {
        std::lock_guard lock(shared_->mutex);
        return shared_->calls;
    }
    std::shared_ptr<ScriptedSink::Shared> shared_ = std::make_shared<ScriptedSink::Shared>();
};

TEST_F(Streaming, SynchronousSoundsShareOneOpenDeviceWhichClosesWhenIdle) {
    Start(std::chrono::hours(1));
    const Bytes a = Wave(kVoice, Ramp(kVoice, 1000, 1)), b = Wave({1, 11025, 8}, Ramp(kVoice, 1000, 2));
    sndPlaySound(Image(a), SND_MEMORY);
    sndPlaySound(Image(a), SND_MEMORY);
    sndPlaySound(Image(b), SND_MEMORY);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"begin 22050", "write", "end", "wait", "begin 22050", "write", "end",
                                                 "wait", "begin 11025", "write", "end", "wait"}));
    StopSound();
    EXPECT_EQ(Calls().back(), "close");

    shared_->calls.clear();
    Start(std::chrono::milliseconds(30));
    sndPlaySound(Image(a), SND_MEMORY);
    EXPECT_TRUE(shared_->WaitFor([&] { return !shared_->calls.empty() && shared_->calls.back() == "close"; })) << "closed after the idle time";
}

TEST_F(Streaming, ANewRequestEndsALoopingSoundAndDropsWhatIsQueued) {
    Start(std::chrono::hours(1));
    const Bytes alarm = Wave(kVoice, Ramp(kVoice, 441, 1));  // three chunks of at most 10 ms
    EXPECT_TRUE(sndPlaySound(Image(alarm), SND_MEMORY | SND_ASYNC | SND_LOOP));
    ASSERT_TRUE(shared_->WaitFor([&] { return shared_->writes >= 7; })) << "repeats";
    EXPECT_FALSE(sndPlaySound(Image(alarm), SND_MEMORY | SND_ASYNC | SND_NOSTOP));

    sndPlaySound(nullptr, 0);  // returns once the loop has let go of the device
    EXPECT_EQ(Calls().back(), "discard");
    EXPECT_TRUE(sndPlaySound(Image(alarm), SND_MEMORY | SND_ASYNC | SND_NOSTOP)) << "nothing plays";
}

// A file cut short or written over in place while it plays (a download
// still coming in, a copy over it) ends that sound and nothing more.
TEST_F(Streaming, AFileThatChangesWhileItPlaysEndsItsSound) {
    Start(std::chrono::hours(1));
    TempDir dir;
    const Bytes alarm = Wave(kVoice, Ramp(kVoice, 22050, 3));
    const std::string dos = DosPath(dir / "alarm.wav");
    for (const bool truncate : {true, false}) {
        WriteBytes(dir / "alarm.wav", alarm);
        // Made old, so that any write gives it a new time.
        std::filesystem::last_write_time(dir / "alarm.wav", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        const size_t before = shared_->writes;
        ASSERT_TRUE(sndPlaySound(dos.c_str(), SND_ASYNC | SND_LOOP));
        ASSERT_TRUE(shared_->WaitFor([&] { return shared_->writes >= before + 3; }));
        if (truncate) {
            std::filesystem::resize_file(dir / "alarm.wav", 100);
        } else {
            std::fstream out(dir / "alarm.wav", std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(1000);
            out.write("changed", 7);
        }
        EXPECT_TRUE(shared_->WaitFor([&] { return shared_->calls.back() == "discard"; })) << truncate;
        // The player lets go of the sound just after it discards it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool idle = false;
        while (!idle && std::chrono::steady_clock::now() < until) {
            idle = sndPlaySound(Image(alarm), SND_MEMORY | SND_ASYNC | SND_NOSTOP);
        }
        EXPECT_TRUE(idle) << "nothing plays any more";
        sndPlaySound(nullptr, 0);
    }
}

}  // namespace
}  // namespace sound_test
