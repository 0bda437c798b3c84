#include "mmsystem/file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <limits>

namespace win16::mmsystem {
namespace {

constexpr size_t kHeaderBytes = 44;
constexpr off_t kRiffSizeOffset = 4;
constexpr off_t kDataSizeOffset = 40;
// The RIFF size counts everything after its own field: the rest of the
// header (36 bytes) and the samples.
constexpr uint32_t kHeaderAfterRiffSize = kHeaderBytes - 8;
constexpr uint32_t kMaxDataBytes = std::numeric_limits<uint32_t>::max() - kHeaderAfterRiffSize;

void Put16(std::byte* p, uint16_t v) {
    p[0] = static_cast<std::byte>(v & 0xFF);
    p[1] = static_cast<std::byte>(v >> 8);
}

void Put32(std::byte* p, uint32_t v) {
    Put16(p, static_cast<uint16_t>(v & 0xFFFF));
    Put16(p + 2, static_cast<uint16_t>(v >> 16));
}

void PutTag(std::byte* p, const char (&tag)[5]) {
    for (int i = 0; i < 4; i++) p[i] = static_cast<std::byte>(tag[i]);
}

std::array<std::byte, kHeaderBytes> MakeHeader(const PcmFormat& format) {
    std::array<std::byte, kHeaderBytes> h{};
    PutTag(&h[0], "RIFF");
    Put32(&h[4], kHeaderAfterRiffSize);
    PutTag(&h[8], "WAVE");
    PutTag(&h[12], "fmt ");
    Put32(&h[16], 16);
    Put16(&h[20], 1);  // PCM
    Put16(&h[22], format.channels);
    Put32(&h[24], format.rate);
    Put32(&h[28], format.rate * static_cast<uint32_t>(format.FrameBytes()));
    Put16(&h[32], static_cast<uint16_t>(format.FrameBytes()));
    Put16(&h[34], format.bits);
    PutTag(&h[36], "data");
    Put32(&h[40], 0);
    return h;
}

bool WriteAll(int fd, const std::byte* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteAt(int fd, off_t offset, uint32_t value) {
    std::array<std::byte, 4> bytes{};
    Put32(bytes.data(), value);
    return pwrite(fd, bytes.data(), bytes.size(), offset) == static_cast<ssize_t>(bytes.size());
}

}  // namespace

FileSink::~FileSink() {
    if (fd_ >= 0) close(fd_);
}

bool FileSink::Create(const PcmFormat& format) {
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    file_format_ = format;
    const auto header = MakeHeader(format);
    return WriteAll(fd_, header.data(), header.size());
}

bool FileSink::Begin(const PcmFormat& format) {
    if (fd_ < 0 && !Create(format)) return false;
    if (format == file_format_)
        converter_.reset();
    else
        converter_.emplace(format, file_format_);
    return true;
}

bool FileSink::Write(std::span<const std::byte> frames) {
    if (!converter_) return Append(frames);
    converted_.clear();
    converter_->Convert(frames, converted_);
    return Append(converted_);
}

void FileSink::End() {
    if (!converter_) return;
    converted_.clear();
    converter_->Finish(converted_);
    Append(converted_);
}

bool FileSink::Append(std::span<const std::byte> bytes) {
    if (fd_ < 0) return false;
    // A WAV file cannot describe more than 4 GB; what would not fit is dropped.
    const size_t room = kMaxDataBytes - data_bytes_;
    const size_t take = bytes.size() < room ? bytes.size() : room - room % file_format_.FrameBytes();
    if (take == 0) return true;
    if (!WriteAll(fd_, bytes.data(), take)) return false;
    data_bytes_ += static_cast<uint32_t>(take);
    return UpdateSizes();
}

bool FileSink::UpdateSizes() {
    return WriteAt(fd_, kRiffSizeOffset, kHeaderAfterRiffSize + data_bytes_) &&
           WriteAt(fd_, kDataSizeOffset, data_bytes_);
}

}  // namespace win16::mmsystem
