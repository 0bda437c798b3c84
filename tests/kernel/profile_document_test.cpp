// The profile file rules, as bytes in and bytes out.
#include "kernel/profile_document.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using win16::kernel::ProfileDocument;

enum class Op { kSet, kRemoveKey, kRemoveSection };

struct EditCase {
    const char* name;
    std::string before;
    Op op;
    std::string section, key, value;
    std::string after;
};

class ProfileEdit : public testing::TestWithParam<EditCase> {};

TEST_P(ProfileEdit, ChangesOnlyWhatItConcerns) {
    const EditCase& c = GetParam();
    ProfileDocument doc = ProfileDocument::Parse(c.before);
    ASSERT_EQ(doc.Serialize(), c.before) << "a file must read back byte for byte";
    bool changed = false;
    switch (c.op) {
    case Op::kSet: changed = doc.Set(c.section, c.key, c.value); break;
    case Op::kRemoveKey: changed = doc.RemoveKey(c.section, c.key); break;
    case Op::kRemoveSection: changed = doc.RemoveSection(c.section); break;
    }
    EXPECT_EQ(doc.Serialize(), c.after);
    EXPECT_EQ(doc.ByteSize(), c.after.size());
    EXPECT_EQ(changed, c.before != c.after);
}

const std::string kBigValue(1 << 20, 'x');

INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileEdit,
    testing::Values(
        EditCase{"NewFile", "", Op::kSet, "Sec", "Key", "1", "[Sec]\r\nKey=1\r\n"},
        EditCase{"ReplaceKeepsEverythingElse",
                 "; comment\r\n[Other]\r\nKey=x\r\n\r\n[Sec]\r\nKey=old\r\nNext=2\r\n", Op::kSet, "Sec", "Key",
                 "new", "; comment\r\n[Other]\r\nKey=x\r\n\r\n[Sec]\r\nKey=new\r\nNext=2\r\n"},
        EditCase{"CaseInsensitive", "[SEC]\r\nkey=1\r\n", Op::kSet, "sec", "KEY", "2", "[SEC]\r\nkey=2\r\n"},
        EditCase{"BlanksAroundKeyKept", "[Sec]\r\n  Key  =   old  \r\n", Op::kSet, "Sec", "Key", "new",
                 "[Sec]\r\n  Key  =   new\r\n"},
        EditCase{"ValueTrimmedOnWrite", "", Op::kSet, "Sec", "Key", "  v  ", "[Sec]\r\nKey=v\r\n"},
        EditCase{"SameValueChangesNothing", "[Sec]\r\nKey = 5\r\n", Op::kSet, "Sec", "Key", "5",
                 "[Sec]\r\nKey = 5\r\n"},
        EditCase{"LfFileStaysLf", "[Sec]\nA=1\n", Op::kSet, "Sec", "B", "2", "[Sec]\nA=1\nB=2\n"},
        EditCase{"NoFinalNewlineInsert", "[Sec]\r\nA=1", Op::kSet, "Sec", "B", "2", "[Sec]\r\nA=1\r\nB=2\r\n"},
        // A CR of the last line's own stays in it: the line gets a CR LF.
        EditCase{"LastLineEndingInCr", "[Sec]\nA=1\r", Op::kSet, "Sec", "B", "2", "[Sec]\nA=1\r\r\nB=2\n"},
        EditCase{"NoFinalNewlineReplace", "[Sec]\r\nA=1", Op::kSet, "Sec", "A", "5", "[Sec]\r\nA=5"},
        EditCase{"InsertBeforeBlankSeparator", "[Sec]\r\nA=1\r\n\r\n[Next]\r\nX=1\r\n", Op::kSet, "Sec", "B",
                 "2", "[Sec]\r\nA=1\r\nB=2\r\n\r\n[Next]\r\nX=1\r\n"},
        EditCase{"NewSectionAfterBlankLine", "[Other]\r\nX=1\r\n", Op::kSet, "Sec", "A", "1",
                 "[Other]\r\nX=1\r\n\r\n[Sec]\r\nA=1\r\n"},
        EditCase{"JunkBinaryAndBadCp932Kept",
                 "garbage line\r\n[Sec]\r\n\x01\x02\xff\xfe junk\r\nA=1\r\n[X]\r\n\x81", Op::kSet, "Sec", "A",
                 "2", "garbage line\r\n[Sec]\r\n\x01\x02\xff\xfe junk\r\nA=2\r\n[X]\r\n\x81"},
        EditCase{"HugeLineKept", "[Big]\r\nV=" + kBigValue + "\r\n[Sec]\r\nA=1\r\n", Op::kSet, "Sec", "A", "2",
                 "[Big]\r\nV=" + kBigValue + "\r\n[Sec]\r\nA=2\r\n"},
        // 0x81 0x5D is one character whose second byte is ']'.
        EditCase{"TrailByteBracketInSection", "[\x81\x5D]\r\nK=1\r\n", Op::kSet, "\x81\x5D", "K", "2",
                 "[\x81\x5D]\r\nK=2\r\n"},
        // 0x81 0x5B (a long-vowel mark) ends in '[': a line starting with it
        // is no header.
        EditCase{"TrailByteBracketIsNoHeader", "[Sec]\r\n\x81[Fake]=1\r\n", Op::kSet, "Fake", "A", "1",
                 "[Sec]\r\n\x81[Fake]=1\r\n\r\n[Fake]\r\nA=1\r\n"},
        // 0x83 0x61 and 0x83 0x41 are different characters: the 'a' and 'A'
        // there are second bytes, not letters.
        EditCase{"TrailByteNeverFolded", "[Sec]\r\n\x83\x61=1\r\n", Op::kSet, "Sec", "\x83\x41", "2",
                 "[Sec]\r\n\x83\x61=1\r\n\x83\x41=2\r\n"},
        EditCase{"ValueCutAtLineBreak", "", Op::kSet, "Sec", "A", "x\r\nInjected=1", "[Sec]\r\nA=x\r\n"},
        EditCase{"CommentIsNoKey", "[Sec]\r\n;A=1\r\n", Op::kSet, "Sec", "A", "2", "[Sec]\r\n;A=1\r\nA=2\r\n"},
        EditCase{"KeysBeforeAnySectionIgnored", "A=1\r\n[Sec]\r\n", Op::kSet, "Sec", "A", "2",
                 "A=1\r\n[Sec]\r\nA=2\r\n"},
        EditCase{"DuplicateSectionsReadAsOne", "[Sec]\r\nA=1\r\n[Other]\r\n[sec]\r\nB=2\r\n", Op::kSet, "SEC",
                 "B", "3", "[Sec]\r\nA=1\r\n[Other]\r\n[sec]\r\nB=3\r\n"},
        EditCase{"DuplicateSectionsGrowTheFirst", "[Sec]\r\nA=1\r\n[Other]\r\n[sec]\r\nB=2\r\n", Op::kSet, "Sec",
                 "C", "3", "[Sec]\r\nA=1\r\nC=3\r\n[Other]\r\n[sec]\r\nB=2\r\n"},
        EditCase{"RemoveKeyEveryCopy", "[Sec]\r\nA=1\r\nB=2\r\na=3\r\n[X]\r\nA=9\r\n", Op::kRemoveKey, "Sec",
                 "A", "", "[Sec]\r\nB=2\r\n[X]\r\nA=9\r\n"},
        EditCase{"RemoveMissingKey", "[Sec]\r\nA=1\r\n", Op::kRemoveKey, "Sec", "Z", "", "[Sec]\r\nA=1\r\n"},
        EditCase{"RemoveSection", "; top\r\n[Sec]\r\nA=1\r\n; c\r\n[Keep]\r\nK=1\r\n[sec]\r\nB=1",
                 Op::kRemoveSection, "Sec", "", "", "; top\r\n[Keep]\r\nK=1\r\n"}),
    [](const testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

struct ReadCase {
    const char* name;
    std::string file;
    std::string section, key;
    std::optional<std::string> value;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    const ProfileDocument doc = ProfileDocument::Parse(c.file);
    const std::optional<std::string_view> found = doc.Find(c.section, c.key);
    EXPECT_EQ(found ? std::optional<std::string>(std::string(*found)) : std::nullopt, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileRead,
    testing::Values(ReadCase{"BlanksDropped", "[Sec]\r\n Key =  a b  \r\n", "Sec", "Key", "a b"},
                    ReadCase{"RestOfLineAfterFirstEquals", "[Sec]\r\nK=a=b\r\n", "Sec", "K", "a=b"},
                    ReadCase{"EmptyValue", "[Sec]\r\nK=\r\n", "Sec", "K", ""},
                    ReadCase{"HeaderWithBlanks", "[ Sec ]\r\nK=1\r\n", "sec", "k", "1"},
                    ReadCase{"LfOnlyAndNoFinalNewline", "[Sec]\nK=1", "Sec", "K", "1"},
                    ReadCase{"OtherSection", "[A]\r\nK=1\r\n[B]\r\n", "B", "K", std::nullopt},
                    ReadCase{"LongerNameIsAnotherSection", "[Secs]\r\nK=1\r\n[Sec]\r\nK=2\r\n", "Sec", "K", "2"},
                    ReadCase{"HeaderWithoutItsBracket", "[Se]x\r\n[Sec \t\r\nK=1\r\n", "sec", "K", "1"},
                    ReadCase{"BracketLaterInAHeaderLineIsNoHeader", "[A] [B]\r\nK=1\r\n[B]\r\nK=2\r\n", "B", "K",
                             "2"},
                    ReadCase{"FirstDuplicateWins", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "1"},
                    ReadCase{"JunkLineIsNoKey", "[S]\r\nK\r\n", "S", "K", std::nullopt},
                    ReadCase{"Cp932Value", "[S]\r\nK=\x83\x5C\x95\x5C\r\n", "S", "K", "\x83\x5C\x95\x5C"}),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

TEST(ProfileNames, ListsEachNameOnceAsSpelled) {
    const ProfileDocument doc =
        ProfileDocument::Parse("[One]\r\nAlpha=1\r\n;x=1\r\nbeta=2\r\nALPHA=3\r\n[two]\r\n[ONE]\r\nGamma=4\r\n");
    EXPECT_EQ(doc.KeyNames("one"), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"One", "two"}));
}

// Each section asked for is cut out of the bytes around it, which moves the
// sections found before; they must still be found where they now are.
TEST(ProfileSections, SectionsAskedForInAnyOrderKeepTheirOwnKeys) {
    const std::string file = "; top\r\n[A]\r\na=1\r\n[B]\r\nb=2\r\n[C]\r\nc=3\r\n[a]\r\na2=4\r\n[D]\r\nd=5\r\n";
    ProfileDocument doc = ProfileDocument::Parse(file);
    const std::vector<std::pair<std::string, std::string>> asked = {
        {"D", "d"}, {"B", "b"}, {"D", "d"}, {"A", "a2"}, {"C", "c"}, {"D", "d"}, {"B", "b"}, {"A", "a"}};
    const std::map<std::string, std::string> values = {{"a", "1"}, {"a2", "4"}, {"b", "2"}, {"c", "3"}, {"d", "5"}};
    for (const auto& [section, key] : asked) {
        SCOPED_TRACE(section + "." + key);
        const auto found = doc.Find(section, key);
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, values.at(key));
    }
    EXPECT_EQ(doc.KeyNames("a"), (std::vector<std::string>{"a", "a2"}));
    EXPECT_TRUE(doc.Set("D", "d", "6"));
    EXPECT_TRUE(doc.Set("B", "e", "7"));
    EXPECT_EQ(doc.Serialize(), "; top\r\n[A]\r\na=1\r\n[B]\r\nb=2\r\ne=7\r\n[C]\r\nc=3\r\n[a]\r\na2=4\r\n[D]\r\nd=6\r\n");
}

TEST(ProfileNames, RefusesNamesThatWouldNotReadBack) {
    EXPECT_TRUE(ProfileDocument::IsWritableKey("AlarmEnable1"));
    EXPECT_FALSE(ProfileDocument::IsWritableKey("a=b"));
    EXPECT_FALSE(ProfileDocument::IsWritableKey(";a"));
    EXPECT_FALSE(ProfileDocument::IsWritableKey("a\nb"));
    EXPECT_TRUE(ProfileDocument::IsWritableSection("\x81\x5D"));  // ']' only as a second byte
    EXPECT_FALSE(ProfileDocument::IsWritableSection("a]b"));
    EXPECT_FALSE(ProfileDocument::IsWritableSection("a\x81 "));  // half a character before the ']'
    EXPECT_TRUE(ProfileDocument::IsWritableSection("Desk Clock\xA5S"));
}

}  // namespace
