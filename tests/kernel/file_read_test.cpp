// Reading a whole file into memory that the read fills: every byte as on
// disk at every size around the points where the memory changes kind, and
// a large file's memory advised for huge pages, without which its page
// faults cost more than its read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/file_replace.h"
#include "kernel_fixture.h"

namespace {

using win16::kernel::FileBuffer;
using win16::kernel::ReadWholeFile;

// Bytes that differ from one offset to the next, so that a part read to
// the wrong place shows.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4093) & 0xFF);
    return bytes;
}

// The flags of the mapping that holds `address`, as /proc tells them.
std::string MappingFlags(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t begin = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
            continue;
        }
        if (inside && line.starts_with("VmFlags:")) return line;
    }
    return "";
}

TEST(FileRead, EveryByteAsOnDiskAtEverySize) {
    const kernel_test::TempDir dir;
    constexpr size_t kHuge = size_t{2} << 20;
    for (const size_t size : {size_t{0}, size_t{1}, size_t{4096}, FileBuffer::kLargeFile - 2, FileBuffer::kLargeFile - 1,
                              FileBuffer::kLargeFile, kHuge - 1, kHuge, kHuge + 4095, 3 * kHuge + 17}) {
        SCOPED_TRACE(size);
        const std::string bytes = Pattern(size);
        kernel_test::WriteFile(dir / "f.ini", bytes);
        const auto read = ReadWholeFile(dir / "f.ini");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->bytes.View(), bytes);
        EXPECT_EQ(read->identity.size, static_cast<off_t>(size));
    }
}

TEST(FileRead, ALargeFileLiesInHugePageMemory) {
    const int on_the_stack = 0;
    if (MappingFlags(&on_the_stack).empty()) GTEST_SKIP() << "no /proc/self/smaps";
    // A kernel built without huge pages refuses the advice itself.
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage")) GTEST_SKIP() << "no huge pages in this kernel";
    const kernel_test::TempDir dir;
    kernel_test::WriteFile(dir / "big.ini", Pattern(5 * FileBuffer::kLargeFile + 123));
    kernel_test::WriteFile(dir / "small.ini", Pattern(1000));
    const auto big = ReadWholeFile(dir / "big.ini");
    const auto small = ReadWholeFile(dir / "small.ini");
    ASSERT_TRUE(big && small);
    // "hg": advised for huge pages. The kernel may still use small ones
    // (none free, huge pages turned off), but it is asked.
    EXPECT_NE(MappingFlags(big->bytes.Data()).find(" hg"), std::string::npos) << MappingFlags(big->bytes.Data());
    EXPECT_EQ(MappingFlags(small->bytes.Data()).find(" hg"), std::string::npos);
}

}  // namespace
