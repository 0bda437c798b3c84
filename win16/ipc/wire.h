// The packets that carry window requests between the user's programs.
//
// One request or reply is one packet of a SOCK_SEQPACKET connection, so a
// packet is complete or absent, never half read. Every field has a fixed
// width and little-endian order; names follow the header, without their
// terminating zero. Nothing in a packet is ever taken as an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::ipc {

enum class RequestKind : uint16_t {
    kFind = 1,  // is there a window of the class (and title)? reply: its handle there
    kPost = 2,  // PostMessage; no reply
    kSend = 3,  // SendMessage; reply: the LRESULT
    kShow = 4,  // ShowWindow with the command in wparam; reply: the BOOL
};

struct Request {
    RequestKind kind = RequestKind::kPost;
    uint16_t hwnd = 0;  // the window in the receiving program; 0: its first of the class
    uint32_t message = 0;
    uint16_t wparam = 0;
    int32_t lparam = 0;
    std::string class_name;          // code page 932
    std::optional<std::string> title;  // code page 932; none: any title
};

enum class ReplyStatus : uint16_t {
    kDone = 0,
    kNoWindow = 1,  // no such window (any more)
    kRefused = 2,   // the message or command may not come from another program
};

struct Reply {
    ReplyStatus status = ReplyStatus::kDone;
    int64_t result = 0;
};

inline constexpr size_t kMaxNameBytes = 256;
inline constexpr size_t kRequestHeaderBytes = 24;
inline constexpr size_t kMaxRequestBytes = kRequestHeaderBytes + 2 * kMaxNameBytes;
inline constexpr size_t kReplyBytes = 16;

// Empty when a name is too long or holds a zero byte.
std::optional<std::vector<uint8_t>> EncodeRequest(const Request& request);
// Empty for anything but one well-formed request of exactly its length.
std::optional<Request> DecodeRequest(const uint8_t* data, size_t size);

std::vector<uint8_t> EncodeReply(const Reply& reply);
std::optional<Reply> DecodeReply(const uint8_t* data, size_t size);

}  // namespace win16::ipc
