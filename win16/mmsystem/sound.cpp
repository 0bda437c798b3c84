#include "mmsystem/sound.h"

#include <vector>

#include "mmsystem/wave_file.h"

namespace win16::mmsystem {
namespace {

// A memory image of unknown size is a resource of the program; none is ever
// this large, so a header that claims more is damaged, not a long sound.
constexpr uint64_t kMaxUnboundedImageBytes = 64ull << 20;
constexpr size_t kRiffHeaderBytes = 12;

uint64_t ImageLength(const std::byte* image, size_t extent) {
    if (extent != 0) return extent;
    const uint64_t stated = StatedRiffLength(std::span<const std::byte, kRiffHeaderBytes>(image, kRiffHeaderBytes));
    return stated > kMaxUnboundedImageBytes ? 0 : stated;
}

}  // namespace

std::shared_ptr<const Sound> LoadSoundFile(const std::string& unix_path) {
    auto file = kernel::RegularFile::Open(unix_path);
    if (!file) return nullptr;
    auto bytes = file->ReadStart(kMaxSoundFileBytes);
    if (!bytes) return nullptr;
    const auto layout = ParseWave(std::as_bytes(std::span<const uint8_t>(*bytes)));
    if (!layout) return nullptr;
    auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
    const auto samples = std::as_bytes(std::span<const uint8_t>(*kept)).subspan(layout->data_offset, layout->data_bytes);
    return std::make_shared<const Sound>(
        Sound{layout->format, samples, kept, std::make_shared<const kernel::RegularFile>(std::move(*file))});
}

std::shared_ptr<const Sound> LoadSoundImage(const void* image, size_t extent, bool copy) {
    if (image == nullptr) return nullptr;
    const auto* bytes = static_cast<const std::byte*>(image);
    const uint64_t length = ImageLength(bytes, extent);
    if (length == 0) return nullptr;
    const auto layout = ParseWave({bytes, static_cast<size_t>(length)});
    if (!layout) return nullptr;
    std::span<const std::byte> samples(bytes + layout->data_offset, layout->data_bytes);
    if (!copy) return std::make_shared<const Sound>(Sound{layout->format, samples, nullptr, nullptr});
    auto kept = std::make_shared<const std::vector<std::byte>>(samples.begin(), samples.end());
    return std::make_shared<const Sound>(Sound{layout->format, {kept->data(), kept->size()}, kept, nullptr});
}

}  // namespace win16::mmsystem
