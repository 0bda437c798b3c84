// The packets between programs: what goes in comes out, and nothing but a
// whole, well-formed request is taken.
#include <gtest/gtest.h>

#include <cstring>

#include "ipc/wire.h"

namespace ipc_test {
namespace {

using win16::ipc::DecodeReply;
using win16::ipc::DecodeRequest;
using win16::ipc::EncodeReply;
using win16::ipc::EncodeRequest;
using win16::ipc::Reply;
using win16::ipc::ReplyStatus;
using win16::ipc::Request;
using win16::ipc::RequestKind;

std::optional<Request> Decode(const std::vector<uint8_t>& bytes) { return DecodeRequest(bytes.data(), bytes.size()); }

std::vector<uint8_t> Encoded(const Request& request) {
    std::optional<std::vector<uint8_t>> bytes = EncodeRequest(request);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<uint8_t>{});
}

Request SampleSend() {
    Request r;
    r.kind = RequestKind::kSend;
    r.hwnd = 0x1234;
    r.message = 0x04C8;
    r.wparam = 0xFFFF;
    r.lparam = -2;
    r.class_name = "Nozo Clock\xA5S";  // a half-width katakana byte inside
    r.title = std::string("\x8E\x9E\x8C\x76");  // a double-byte title
    return r;
}

TEST(Wire, RequestsSurviveTheTrip) {
    const Request sent = SampleSend();
    const std::optional<Request> got = Decode(Encoded(sent));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->kind, RequestKind::kSend);
    EXPECT_EQ(got->hwnd, 0x1234);
    EXPECT_EQ(got->message, 0x04C8u);
    EXPECT_EQ(got->wparam, 0xFFFF);
    EXPECT_EQ(got->lparam, -2);
    EXPECT_EQ(got->class_name, sent.class_name);
    EXPECT_EQ(got->title, sent.title);

    // No title and an empty title are different questions.
    Request untitled = sent;
    untitled.title.reset();
    EXPECT_FALSE(Decode(Encoded(untitled))->title.has_value());
    untitled.title = "";
    EXPECT_EQ(Decode(Encoded(untitled))->title, std::optional<std::string>(""));
}

TEST(Wire, NamesTooLongOrWithZerosAreNotSent) {
    Request r = SampleSend();
    r.class_name.assign(win16::ipc::kMaxNameBytes, 'A');
    EXPECT_TRUE(EncodeRequest(r).has_value()) << "256 bytes is the limit, not beyond it";
    r.class_name.push_back('A');
    EXPECT_FALSE(EncodeRequest(r).has_value());
    r.class_name = std::string("A\0B", 3);
    EXPECT_FALSE(EncodeRequest(r).has_value());
}

void Poke16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

TEST(Wire, MalformedRequestsAreRejected) {
    const std::vector<uint8_t> good = Encoded(SampleSend());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    cases.push_back({"names cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});
    std::vector<uint8_t> magic = good;
    magic[0] ^= 1;
    cases.push_back({"wrong magic", magic});
    std::vector<uint8_t> version = good;
    Poke16(version, 4, 2);
    cases.push_back({"unknown version", version});
    for (const uint16_t kind : {0, 5, 0xFFFF}) {
        std::vector<uint8_t> bad = good;
        Poke16(bad, 6, kind);
        cases.push_back({"unknown kind", bad});
    }
    std::vector<uint8_t> huge_class = good;
    Poke16(huge_class, 20, 300);
    huge_class.resize(24 + 300 + 4, 'A');
    cases.push_back({"class longer than 256 bytes, length consistent", huge_class});
    std::vector<uint8_t> zero = good;
    zero[24 + 2] = 0;
    cases.push_back({"a zero inside the class", zero});
    for (const Case& c : cases) EXPECT_FALSE(Decode(c.bytes).has_value()) << c.what;
}

TEST(Wire, RepliesSurviveTheTripAndBadOnesAreRejected) {
    const std::vector<uint8_t> bytes = EncodeReply(Reply{ReplyStatus::kRefused, -0x123456789LL});
    const std::optional<Reply> got = DecodeReply(bytes.data(), bytes.size());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, ReplyStatus::kRefused);
    EXPECT_EQ(got->result, -0x123456789LL);

    std::vector<uint8_t> status = bytes;
    status[6] = 3;
    EXPECT_FALSE(DecodeReply(status.data(), status.size()).has_value()) << "unknown status";
    EXPECT_FALSE(DecodeReply(bytes.data(), bytes.size() - 1).has_value()) << "short";
}

}  // namespace
}  // namespace ipc_test
