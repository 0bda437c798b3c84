// FindResource, LoadResource, LockResource, UnlockResource, FreeResource and
// SizeofResource over the fixture script compiled into this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fixture_files.h"
#include "kernel/module.h"
#include "kernel/resource_handles.h"
#include "kernel/resource_table.h"
#include "win16/resource.h"

namespace {

using win16::kAppInstance;

std::string Bytes(HRSRC found) {
    HGLOBAL memory = LoadResource(kAppInstance, found);
    const char* data = static_cast<const char*>(LockResource(memory));
    std::string bytes = data ? std::string(data, SizeofResource(kAppInstance, found)) : std::string();
    UnlockResource(memory);
    FreeResource(memory);
    return bytes;
}

TEST(FindResource, FindsByOrdinalNumberStringAndNameInAnyCase) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
    } const found[] = {
        {MAKEINTRESOURCE(3), RT_DIALOG},  {"#3", RT_DIALOG},          {"#3", "#5"},
        {"ABOUTBOX", RT_DIALOG},          {"aboutbox", RT_DIALOG},     {"AboutBox", "#5"},
        {"beep", "wave"},                 {"Beep", "WAVE"},            {"face", RT_GROUP_ICON},
        {"PATTERN", RT_BITMAP},           {MAKEINTRESOURCE(77), MAKEINTRESOURCE(300)},
    };
    for (const Case& c : found) {
        EXPECT_NE(FindResource(kAppInstance, c.name, c.type), 0) << (IS_INTRESOURCE(c.name) ? "ordinal" : c.name);
    }
}

TEST(FindResource, FailsForOtherInstancesTypesAndMalformedNumbers) {
    EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(3), RT_DIALOG), 0);
    EXPECT_EQ(FindResource(kAppInstance + 1, MAKEINTRESOURCE(3), RT_DIALOG), 0);
    EXPECT_EQ(FindResource(kAppInstance, MAKEINTRESOURCE(3), RT_BITMAP), 0);
    EXPECT_EQ(FindResource(kAppInstance, "BEEP", RT_DIALOG), 0);
    EXPECT_EQ(FindResource(kAppInstance, "BEEPS", "WAVE"), 0);
    EXPECT_EQ(FindResource(kAppInstance, "BEE", "WAVE"), 0);
    for (LPCSTR bad : {"#", "#0", "#3x", "#65539", "#-3"}) {
        EXPECT_EQ(FindResource(kAppInstance, bad, RT_DIALOG), 0) << bad;
    }
    EXPECT_EQ(FindResource(kAppInstance, nullptr, RT_DIALOG), 0);
}

TEST(FindResource, SameResourceGivesSameHandle) {
    const HRSRC a = FindResource(kAppInstance, MAKEINTRESOURCE(3), RT_DIALOG);
    EXPECT_EQ(FindResource(kAppInstance, "#3", RT_DIALOG), a);
    EXPECT_NE(FindResource(kAppInstance, "ABOUTBOX", RT_DIALOG), a);
    EXPECT_EQ(win16::FindResourceEntry(kAppInstance, "#3", RT_DIALOG),
              win16::FindResourceEntry(kAppInstance, MAKEINTRESOURCE(3), RT_DIALOG));
}

TEST(ResourceBytes, FilesAreStoredAsWindowsKeepsThem) {
    const std::string bmp = ReadFixture("pattern.bmp");
    EXPECT_EQ(Bytes(FindResource(kAppInstance, "FACE", RT_GROUP_ICON)), ReadFixture("face.ico"));
    EXPECT_EQ(Bytes(FindResource(kAppInstance, "PATTERN", RT_BITMAP)), bmp.substr(14));
    EXPECT_EQ(Bytes(FindResource(kAppInstance, "BEEP", "WAVE")), ReadFixture("data/beep.wav"));
    EXPECT_EQ(Bytes(FindResource(kAppInstance, "BACKSLASHED", "WAVE")), ReadFixture("data/beep.wav"));
    EXPECT_EQ(Bytes(FindResource(kAppInstance, MAKEINTRESOURCE(77), MAKEINTRESOURCE(300))),
              ReadFixture("data/allbytes.bin"));
}

TEST(LoadResource, CountsLoadsAndLocksAsWindows31Did) {
    const HRSRC found = FindResource(kAppInstance, "BEEP", "WAVE");
    const HGLOBAL first = LoadResource(kAppInstance, found);
    ASSERT_NE(first, 0);
    EXPECT_EQ(LoadResource(kAppInstance, found), first);
    EXPECT_EQ(SizeofResource(kAppInstance, found), 60u);

    const void* a = LockResource(first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(LockResource(first), a);
    EXPECT_EQ(std::string(static_cast<const char*>(a), 4), "RIFF");
    EXPECT_TRUE(UnlockResource(first));   // still locked once
    EXPECT_FALSE(UnlockResource(first));  // lock count now zero
    EXPECT_FALSE(UnlockResource(first));  // nothing left to unlock

    EXPECT_FALSE(FreeResource(first));  // two loads: the first free succeeds...
    EXPECT_NE(LockResource(first), nullptr);
    EXPECT_FALSE(FreeResource(first));  // ...and so does the second
    EXPECT_EQ(LockResource(first), nullptr);
    EXPECT_TRUE(FreeResource(first));  // no load left to release

    const HGLOBAL again = LoadResource(kAppInstance, found);
    EXPECT_NE(LockResource(again), nullptr);
    EXPECT_FALSE(FreeResource(again));
}

// A loaded resource is memory of the program's own, as in Windows 3.1: it may
// be written, every load while it stays loaded sees what was written, and
// once the last load is freed the next one reads the resource afresh. The
// bytes it is handed are still known as that resource's.
TEST(LoadResource, GivesWritableBytesThatTheLastFreeDiscards) {
    const HRSRC found = FindResource(kAppInstance, "BEEP", "WAVE");
    const std::string original = ReadFixture("data/beep.wav");
    const HGLOBAL memory = LoadResource(kAppInstance, found);
    auto* bytes = static_cast<char*>(LockResource(memory));
    ASSERT_NE(bytes, nullptr);
    std::fill_n(bytes, 4, 'x');
    EXPECT_EQ(win16::FindResourceEntryAt(bytes), win16::ResourceEntryFor(found));

    const HGLOBAL second = LoadResource(kAppInstance, found);
    EXPECT_EQ(std::string(static_cast<const char*>(LockResource(second)), 4), "xxxx");
    FreeResource(second);
    EXPECT_EQ(Bytes(found).substr(0, 4), "xxxx") << "a load is still held";

    UnlockResource(memory);
    FreeResource(memory);
    EXPECT_EQ(win16::FindResourceEntryAt(bytes), nullptr) << "the discarded block is no resource";
    EXPECT_EQ(Bytes(found), original);
}

TEST(LoadResource, RejectsHandlesThatAreNotResources) {
    const HRSRC found = FindResource(kAppInstance, "BEEP", "WAVE");
    EXPECT_EQ(LoadResource(kAppInstance + 1, found), 0);
    EXPECT_EQ(LoadResource(kAppInstance, 0), 0);
    EXPECT_EQ(LoadResource(kAppInstance, 0x7FFE), 0);
    EXPECT_EQ(SizeofResource(kAppInstance, 0), 0u);
    EXPECT_EQ(SizeofResource(kAppInstance + 1, found), 0u);
    for (HGLOBAL bogus : {HGLOBAL{0}, HGLOBAL{found}, HGLOBAL{0xFFFF}}) {
        EXPECT_EQ(LockResource(bogus), nullptr) << bogus;
        EXPECT_TRUE(FreeResource(bogus)) << bogus;
        EXPECT_FALSE(UnlockResource(bogus)) << bogus;
    }
}

TEST(ResourceTable, TableCountsOnlyWhileRegistered) {
    static const BYTE kData[] = "xyz";
    static const win16::ResourceEntry kTable[] = {{{0, "EXTRA"}, {9, nullptr}, kData, 3}};
    HRSRC found = 0;
    HGLOBAL memory = 0;
    {
        const win16::ResourceTableRegistration registration(kTable, 1);
        found = FindResource(kAppInstance, MAKEINTRESOURCE(9), "extra");
        ASSERT_NE(found, 0);
        memory = LoadResource(kAppInstance, found);
        EXPECT_EQ(std::string(static_cast<const char*>(LockResource(memory)), 3), "xyz");
        EXPECT_EQ(SizeofResource(kAppInstance, found), 3u);
    }
    EXPECT_EQ(FindResource(kAppInstance, MAKEINTRESOURCE(9), "EXTRA"), 0);
    EXPECT_EQ(LockResource(memory), nullptr);
    EXPECT_EQ(SizeofResource(kAppInstance, found), 0u);
    EXPECT_NE(FindResource(kAppInstance, "BEEP", "WAVE"), 0);  // the program's own table is untouched
}

TEST(ResourceTable, NamesWithDoubleByteCharactersMatchOnlyExactly) {
    // The trail byte 0x61 of 0x8361 ("ッ" in code page 932) must not be
    // upper-cased as if it were an 'a'.
    static const BYTE kData[] = "";
    static const win16::ResourceEntry kTable[] = {{{0, "T"}, {0, "\x83\x61X"}, kData, 0}};
    const win16::ResourceTableRegistration registration(kTable, 1);
    EXPECT_NE(FindResource(kAppInstance, "\x83\x61x", "t"), 0);
    EXPECT_EQ(FindResource(kAppInstance, "\x83\x41x", "t"), 0);
    EXPECT_EQ(FindResource(kAppInstance, "\x83", "t"), 0);
}

}  // namespace
