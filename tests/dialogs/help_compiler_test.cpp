// The help source, the help file's bytes, and the compiler as a program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dialog_fixture.h"
#include "help/help_file.h"
#include "help_source.h"

namespace dialog_test {
namespace {

using win16::help::HelpFile;

HelpFile Compiled(const std::string& source) {
    auto result = helpc::CompileHelpSource(source);
    if (auto* error = std::get_if<helpc::SourceError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<HelpFile>(std::move(result));
}

TEST(HelpSource, TopicsParagraphsAndLinks) {
    const HelpFile file = Compiled(
        "; comment\n"
        "@title 題\n"
        "@contents 2\n"
        "# 1 First\n"
        "one\r\n"
        "two [[to second|2]].\n"
        "\n"
        "時刻は\n"
        "ここで\n"
        "# 2 Second\n"
        "last\n");
    EXPECT_EQ(file.title, Cp932("題"));
    EXPECT_EQ(file.contents, 2u);
    ASSERT_EQ(file.topics.size(), 2u);
    const auto& first = file.topics[0];
    EXPECT_EQ(first.context, 1u);
    EXPECT_EQ(first.title, "First");
    ASSERT_EQ(first.paragraphs.size(), 2u);
    const auto& spans = first.paragraphs[0].spans;
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].text, "one two ") << "ASCII lines join with a blank";
    EXPECT_FALSE(spans[0].link);
    EXPECT_EQ(spans[1].text, "to second");
    EXPECT_EQ(spans[1].link, 2u);
    EXPECT_EQ(spans[2].text, ".");
    EXPECT_EQ(first.paragraphs[1].spans[0].text, Cp932("時刻はここで")) << "Japanese lines join without one";
    EXPECT_EQ(file.Find(2)->paragraphs[0].spans[0].text, "last");
    EXPECT_EQ(file.Find(3), nullptr);
}

// A list written one item per line stays so; a sentence wrapped in the
// source does not.
TEST(HelpSource, ListsKeepOneItemPerLine) {
    const auto compiled = helpc::CompileHelpSource(
        "# 1 T\n"
        "メニュー:\n"
        "[[一|1]]\n"
        "[[二|1]]\n"
        "表示: 時刻を出します。\n"
        "音: 鳴らします。\n"
        "・点\n"
        "- dash\n"
        "\n"
        "文の\n"
        "途中\n");
    const auto& paragraphs = std::get<win16::help::HelpFile>(compiled).topics[0].paragraphs;
    ASSERT_EQ(paragraphs.size(), 2u);
    std::string text;
    for (const auto& span : paragraphs[0].spans) text += span.link ? "[" + span.text + "]" : span.text;
    EXPECT_EQ(text, Cp932("メニュー:\n[一]\n[二]\n表示: 時刻を出します。\n音: 鳴らします。\n・点\n- dash"));
    EXPECT_EQ(paragraphs[1].spans.at(0).text, Cp932("文の途中"));
}

TEST(HelpSource, ErrorsNameTheirLine) {
    const struct {
        const char* source;
        int line;
    } cases[] = {
        {"text first\n# 1 T\n", 1},
        {"# 1 T\n# 1 Again\n", 2},
        {"# x T\n", 1},
        {"# 5\n", 1},
        {"# 1 T\nsee [[there|2]]\n", 2},
        {"# 1 T\n\nsee [[there\n", 3},
        {"# 1 T\nsee [[there]]\n", 2},
        {"# 1 T\n[[|1]]\n", 2},
        {"@colour red\n# 1 T\n", 1},
        {"@contents 9\n# 1 T\n", 1},
        {"# 1 T\n\xF0\x9F\x98\x80\n", 2},  // an emoji: no code page 932 spelling
        {"; nothing\n", 1},
    };
    for (const auto& c : cases) {
        const auto result = helpc::CompileHelpSource(c.source);
        const auto* error = std::get_if<helpc::SourceError>(&result);
        ASSERT_NE(error, nullptr) << c.source;
        EXPECT_EQ(error->line, c.line) << c.source << ": " << error->message;
        EXPECT_FALSE(error->message.empty());
    }
}

TEST(HelpFileBytes, RoundTripAndRefuseWhatIsNoHelpFile) {
    const HelpFile file = Compiled("@title T\n# 7 Seven\nsee [[seven|7]]\n");
    const std::vector<uint8_t> bytes = win16::help::EncodeHelpFile(file);
    const std::optional<HelpFile> back = win16::help::DecodeHelpFile(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, "T");
    EXPECT_FALSE(back->contents);
    ASSERT_EQ(back->topics.size(), 1u);
    EXPECT_EQ(back->topics[0].paragraphs[0].spans[1].link, 7u);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(win16::help::DecodeHelpFile(std::span(bytes.data(), cut))) << cut;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(win16::help::DecodeHelpFile(longer)) << "nothing may follow";
    std::vector<uint8_t> wrong = bytes;
    wrong[0] = 'X';
    EXPECT_FALSE(win16::help::DecodeHelpFile(wrong));
}

TEST(HelpCompilerProgram, WritesTheFileOrReportsAndWritesNothing) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("helpc_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "bad.txt") << "# 1 T\nsee [[x|2]]\n";
    const std::string bad = std::string(HELPC_PATH) + " " + (dir / "bad.txt").string() + " -o " + (dir / "bad.hlp").string() +
                            " 2>" + (dir / "err").string();
    EXPECT_NE(std::system(bad.c_str()), 0);
    EXPECT_FALSE(fs::exists(dir / "bad.hlp"));
    std::ifstream err(dir / "err");
    std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("bad.txt:2:"), std::string::npos) << message;

    const std::string good = std::string(HELPC_PATH) + " " + HELP_SOURCE_DIR + "/sample.hlp.txt -o " + (dir / "good.hlp").string();
    EXPECT_EQ(std::system(good.c_str()), 0);
    EXPECT_TRUE(win16::help::ReadHelpFile((dir / "good.hlp").string()));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace dialog_test
