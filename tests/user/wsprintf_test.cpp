// wsprintf against what Windows 3.1 printed.
#include <string>

#include "user_fixture.h"

namespace user_test {
namespace {

std::string Format(const char* format, ...) {
    char out[1100];
    va_list args;
    va_start(args, format);
    const int length = wvsprintf(out, format, args);
    va_end(args);
    EXPECT_EQ(length, static_cast<int>(std::string(out).size()));
    return out;
}

TEST(Wsprintf, Conversions) {
    EXPECT_EQ(Format("%02d:%02d AM", 9, 5), "09:05 AM");
    EXPECT_EQ(Format("%02d:%02d PM - %ls", 1, 47, "Clock"), "01:47 PM - Clock");
    EXPECT_EQ(Format("%d|%i|%5d|%-5d|%05d", -42, 7, -42, 42, -42), "-42|7|  -42|42   |-0042");
    EXPECT_EQ(Format("%u %x %X %#x %04x", 65535u, 255u, 255u, 255u, 10u), "65535 ff FF 0xff 000a");
    EXPECT_EQ(Format("%ld %lu %lx %li", static_cast<LONG>(-100000), static_cast<DWORD>(4000000000u),
                     static_cast<DWORD>(0xDEADBEEFu), static_cast<LONG>(123456)),
              "-100000 4000000000 deadbeef 123456");
    EXPECT_EQ(Format("[%c%c] [%5s] [%-5s] [%.2s]", 'o', 'k', "ab", "ab", "abcdef"), "[ok] [   ab] [ab   ] [ab]");
    EXPECT_EQ(Format("100%% %y"), "100% y") << "unknown conversions stand for themselves";
    EXPECT_EQ(Format("%.3d", 7), "007");
}

TEST(Wsprintf, ShortFormsTakeSixteenBits) {
    // A 16-bit program passed a WORD for %d and %u.
    EXPECT_EQ(Format("%d %u %x", 70000, 70000, 0x12345), "4464 4464 2345");
    EXPECT_EQ(Format("%d", 65535), "-1");
    EXPECT_EQ(Format("%ld", static_cast<LONG>(70000)), "70000");
}

TEST(Wsprintf, OutputStopsAt1024BytesAndKeepsCharactersWhole) {
    const std::string long_text(2000, 'x');
    EXPECT_EQ(Format("%s", long_text.c_str()).size(), 1023u);
    // A double-byte character that would straddle the limit is left out.
    const std::string kanji = std::string(1022, 'a') + "\x8E\x9E";
    EXPECT_EQ(Format("%s", kanji.c_str()), std::string(1022, 'a'));
    // Precision never splits one either.
    EXPECT_EQ(Format("%.3s", "a\x8E\x9E"), "a\x8E\x9E");
    EXPECT_EQ(Format("%.2s", "a\x8E\x9E"), "a");
}

}  // namespace
}  // namespace user_test
