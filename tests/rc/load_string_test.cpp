// LoadString over the fixture's string tables: text stored in code page
// 932, escapes, truncation that never splits a double-byte character.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/module.h"
#include "win16/resource.h"

namespace {

using win16::kAppInstance;

std::string Load(UINT id, int size = 256) {
    char buffer[256];
    std::memset(buffer, '#', sizeof buffer);
    const int n = LoadString(kAppInstance, id, buffer, size);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer))) << "id " << id;
    return std::string(buffer, static_cast<size_t>(n));
}

TEST(LoadString, GivesTheStoredTextInCodePage932) {
    EXPECT_EQ(Load(1), "Nozo Clock");
    EXPECT_EQ(Load(2), "\x8E\x9E\x8D\x8F\x82\xF0\x95\xB7\x82\xAD");  // 時刻を聞く
    EXPECT_EQ(Load(3), "a\tb\nq\"uote\" \\ \x82\xA0 A");
    EXPECT_EQ(Load(5), "\xB7\xAC\xDD\xBE\xD9\xA5\x82\xA0\x82\xA2\x82\xA4");  // ｷｬﾝｾﾙ･あいう
    EXPECT_EQ(Load(0xFFFF), "last");
    EXPECT_EQ(Load(32), "from the second table");
}

TEST(LoadString, TruncatesToTheBufferOnCharacterBoundaries) {
    struct Case {
        UINT id;
        int size;
        std::string expected;
    } const cases[] = {
        {1, 11, "Nozo Clock"},  // exactly room for text and terminator
        {1, 10, "Nozo Cloc"},
        {1, 2, "N"},
        {1, 1, ""},
        {2, 4, "\x8E\x9E"},  // room for 3 bytes: the second character would be split
        {2, 3, "\x8E\x9E"},
        {2, 2, ""},
        {5, 8, "\xB7\xAC\xDD\xBE\xD9\xA5"},  // single-byte kana, then あ does not fit in 7
        {5, 9, "\xB7\xAC\xDD\xBE\xD9\xA5\x82\xA0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(c.id, c.size), c.expected) << "id " << c.id << " size " << c.size;
}

TEST(LoadString, EmptyAndMissingStrings) {
    char buffer[8] = "unset";
    EXPECT_EQ(LoadString(kAppInstance, 4, buffer, sizeof buffer), 0);  // defined as ""
    EXPECT_STREQ(buffer, "");

    std::strcpy(buffer, "unset");
    EXPECT_EQ(LoadString(kAppInstance, 6, buffer, sizeof buffer), 0);  // not defined, but its block is
    EXPECT_STREQ(buffer, "");

    std::strcpy(buffer, "unset");
    EXPECT_EQ(LoadString(kAppInstance, 100, buffer, sizeof buffer), 0);  // no block at all
    EXPECT_EQ(LoadString(kAppInstance + 1, 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadString(kAppInstance, 1, buffer, 0), 0);
    EXPECT_EQ(LoadString(kAppInstance, 1, buffer, -5), 0);
    EXPECT_STREQ(buffer, "unset");
    EXPECT_EQ(LoadString(kAppInstance, 1, nullptr, 10), 0);
}

}  // namespace
