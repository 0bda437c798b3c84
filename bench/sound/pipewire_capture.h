// What a PipeWire sink played, captured from its monitor by a stream of the
// graph itself: each cycle's samples are stamped with the cycle's own time,
// the moment the sink took them, so no latency the server reports is
// needed (its pulse layer reports a capture's delay only to within a
// quantum, which on a null sink can put a sample before it was played).
#pragma once

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "monitor_capture.h"

namespace sound_bench {

class PipeWireCapture {
public:
    // `sink`: the node.name of the sink whose monitor is captured.
    bool Start(const char* sink) {
        pw_init(nullptr, nullptr);
        loop_ = pw_thread_loop_new("capture", nullptr);
        if (loop_ == nullptr) return false;
        pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                 PW_KEY_STREAM_CAPTURE_SINK, "true", PW_KEY_TARGET_OBJECT, sink,
                                                 PW_KEY_NODE_NAME, "first-sample-capture", nullptr);
        stream_ = pw_stream_new_simple(pw_thread_loop_get_loop(loop_), "first sample", props, &kEvents, this);
        if (stream_ == nullptr) return false;
        uint8_t pod_buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(pod_buffer, sizeof pod_buffer);
        spa_audio_info_raw info{};
        info.format = SPA_AUDIO_FORMAT_S16_LE;
        info.rate = kRate;
        info.channels = 1;
        const spa_pod* params[1] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
        const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                                        PW_STREAM_FLAG_RT_PROCESS);
        if (pw_stream_connect(stream_, PW_DIRECTION_INPUT, PW_ID_ANY, flags, params, 1) < 0) return false;
        return pw_thread_loop_start(loop_) == 0;
    }
    unsigned overruns() const { return 0; }
    Captured Stop() {
        pw_thread_loop_stop(loop_);
        pw_stream_destroy(stream_);
        pw_thread_loop_destroy(loop_);
        std::lock_guard lock(mutex_);
        return std::move(captured_);
    }

private:
    static void OnProcess(void* data) { static_cast<PipeWireCapture*>(data)->Process(); }
    void Process() {
        pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
        if (buffer == nullptr) return;
        pw_time time{};
        pw_stream_get_time_n(stream_, &time, sizeof time);
        const spa_data& chunk = buffer->buffer->datas[0];
        if (chunk.data != nullptr) {
            const auto* samples = reinterpret_cast<const int16_t*>(static_cast<const uint8_t*>(chunk.data) +
                                                                   chunk.chunk->offset);
            const uint32_t count = chunk.chunk->size / sizeof(int16_t);
            const Clock::time_point cycle{std::chrono::nanoseconds(time.now)};
            std::lock_guard lock(mutex_);
            for (uint32_t i = 0; i < count; i++) {
                captured_.samples.push_back(samples[i]);
                captured_.heard.push_back(cycle + std::chrono::microseconds(int64_t{i} * 1000000 / kRate));
            }
        }
        pw_stream_queue_buffer(stream_, buffer);
    }
    static constexpr pw_stream_events kEvents = [] {
        pw_stream_events events{};
        events.version = PW_VERSION_STREAM_EVENTS;
        events.process = OnProcess;
        return events;
    }();

    pw_thread_loop* loop_ = nullptr;
    pw_stream* stream_ = nullptr;
    std::mutex mutex_;
    Captured captured_;
};

}  // namespace sound_bench
