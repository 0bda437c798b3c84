#include "ipc/wire.h"

#include "kernel/byte_reader.h"

namespace win16::ipc {
namespace {

constexpr uint32_t kMagic = 0x4D363157;  // "W16M"
constexpr uint16_t kVersion = 1;
constexpr uint16_t kNoTitle = 0xFFFF;

void Put(std::vector<uint8_t>& out, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool UsableName(std::string_view name) {
    return name.size() <= kMaxNameBytes && name.find('\0') == std::string_view::npos;
}

bool KnownKind(uint16_t kind) {
    return kind >= static_cast<uint16_t>(RequestKind::kFind) && kind <= static_cast<uint16_t>(RequestKind::kShow);
}

std::string TakeName(std::span<const uint8_t> data, size_t offset, size_t length) {
    return std::string(reinterpret_cast<const char*>(data.data()) + offset, length);
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeRequest(const Request& request) {
    if (!UsableName(request.class_name) || (request.title && !UsableName(*request.title))) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(kMaxRequestBytes);
    Put(out, kMagic, 4);
    Put(out, kVersion, 2);
    Put(out, static_cast<uint16_t>(request.kind), 2);
    Put(out, request.message, 4);
    Put(out, request.hwnd, 2);
    Put(out, request.wparam, 2);
    Put(out, static_cast<uint32_t>(request.lparam), 4);
    Put(out, request.class_name.size(), 2);
    Put(out, request.title ? request.title->size() : kNoTitle, 2);
    out.insert(out.end(), request.class_name.begin(), request.class_name.end());
    if (request.title) out.insert(out.end(), request.title->begin(), request.title->end());
    return out;
}

std::optional<Request> DecodeRequest(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    kernel::ByteReader in(bytes);
    const uint32_t magic = in.U32();
    const uint16_t version = in.U16();
    const uint16_t kind = in.U16();
    Request request;
    request.message = in.U32();
    request.hwnd = in.U16();
    request.wparam = in.U16();
    request.lparam = in.S32();
    const size_t class_length = in.U16();
    const uint16_t title_field = in.U16();
    if (!in.Ok() || magic != kMagic || version != kVersion || !KnownKind(kind)) return std::nullopt;
    const size_t title_length = title_field == kNoTitle ? 0 : title_field;
    if (class_length > kMaxNameBytes || title_length > kMaxNameBytes) return std::nullopt;
    if (size != kRequestHeaderBytes + class_length + title_length) return std::nullopt;
    request.kind = static_cast<RequestKind>(kind);
    request.class_name = TakeName(bytes, kRequestHeaderBytes, class_length);
    if (title_field != kNoTitle) request.title = TakeName(bytes, kRequestHeaderBytes + class_length, title_length);
    if (!UsableName(request.class_name) || (request.title && !UsableName(*request.title))) return std::nullopt;
    return request;
}

std::vector<uint8_t> EncodeReply(const Reply& reply) {
    std::vector<uint8_t> out;
    out.reserve(kReplyBytes);
    Put(out, kMagic, 4);
    Put(out, kVersion, 2);
    Put(out, static_cast<uint16_t>(reply.status), 2);
    Put(out, static_cast<uint64_t>(reply.result), 8);
    return out;
}

std::optional<Reply> DecodeReply(const uint8_t* data, size_t size) {
    kernel::ByteReader in(std::span<const uint8_t>(data, size));
    const uint32_t magic = in.U32();
    const uint16_t version = in.U16();
    const uint16_t status = in.U16();
    const uint64_t low = in.U32();
    const uint64_t high = in.U32();
    if (!in.Ok() || size != kReplyBytes || magic != kMagic || version != kVersion) return std::nullopt;
    if (status > static_cast<uint16_t>(ReplyStatus::kRefused)) return std::nullopt;
    return Reply{static_cast<ReplyStatus>(status), static_cast<int64_t>(low | (high << 32))};
}

}  // namespace win16::ipc
