// The help viewer's window, in-process: requests, links, the index and Back.
#include <unistd.h>

#include <filesystem>

#include "dialog_fixture.h"
#include "help/help_file.h"
#include "help_source.h"
#include "help_viewer.h"
#include "kernel/cp932.h"
#include "topic_layout.h"
#include "user/input.h"
#include "kernel/module.h"
#include "win16/kernel.h"

namespace dialog_test {
namespace {

using helpview::kHelpRequest;

class HelpViewerTest : public DialogTest {
protected:
    HWND OpenViewer(win16::help::HelpFile file) {
        WNDCLASS registered{};
        if (!GetClassInfo(win16::kAppInstance, "WinHelpViewer", &registered)) {
            EXPECT_TRUE(helpview::RegisterHelpViewer(win16::kAppInstance));
        }
        viewer_ = helpview::OpenHelpViewer(win16::kAppInstance, std::move(file));
        ShowWindow(viewer_, SW_SHOWNORMAL);
        Pump();
        return viewer_;
    }
    HWND OpenSample() { return OpenViewer(win16::help::ReadHelpFile(TEST_HELP_FILE).value()); }
    void Request(UINT command, DWORD context = 0) {
        PostMessage(viewer_, kHelpRequest, static_cast<WPARAM>(command), static_cast<LPARAM>(context));
        Pump();
    }
    void ClickLink(uint32_t target) {
        const std::optional<POINT> at = helpview::LinkPoint(viewer_, target);
        ASSERT_TRUE(at) << "no link to " << target << " shows";
        Click(viewer_, *at);
    }

    HWND viewer_ = 0;
};

TEST_F(HelpViewerTest, RequestsLinksTheIndexAndBack) {
    OpenSample();
    EXPECT_EQ(helpview::ShownTopic(viewer_), 1u) << "it opens on the file's contents topic";
    Request(HELP_CONTEXT, 3000);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 3000u);
    ClickLink(1);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 1u);
    ClickLink(4000);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 4000u);
    SendMessage(viewer_, WM_COMMAND, helpview::kBackButton, 0);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 1u);
    SendMessage(viewer_, WM_COMMAND, helpview::kBackButton, 0);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 3000u);
    Request(HELP_INDEX);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 1u);
}

TEST_F(HelpViewerTest, AnUnknownTopicShowsTheIndexWithABeep) {
    OpenSample();
    Request(HELP_CONTEXT, 3000);
    const size_t beeps = Headless().Beeps().size();
    Request(HELP_CONTEXT, 12345);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 1u);
    EXPECT_EQ(Headless().Beeps().size(), beeps + 1);
}

TEST_F(HelpViewerTest, WithoutAContentsTopicTheIndexListsEveryTopic) {
    auto file = helpc::CompileHelpSource("# 10 Ten\ntext\n# 20 Twenty\ntext\n");
    OpenViewer(std::get<win16::help::HelpFile>(std::move(file)));
    EXPECT_TRUE(helpview::ShowsTopicList(viewer_));
    ClickLink(20);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 20u);
    SendMessage(viewer_, WM_COMMAND, helpview::kContentsButton, 0);
    EXPECT_TRUE(helpview::ShowsTopicList(viewer_));
}

TEST_F(HelpViewerTest, LinksAreGreenAndLongTopicsScroll) {
    std::string source = "# 1 Long\n";
    for (int i = 0; i < 60; ++i) source += "line " + std::to_string(i) + "\n\n";
    source += "[[end|1]]\n";
    OpenViewer(std::get<win16::help::HelpFile>(helpc::CompileHelpSource(source)));
    Request(HELP_CONTEXT, 1);
    EXPECT_FALSE(helpview::LinkPoint(viewer_, 1)) << "the link lies below the window";
    const HWND bar = [&] {
        for (HWND c = GetWindow(viewer_, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
            char name[16] = {};
            GetClassName(c, name, sizeof name);
            if (std::string(name) == "SCROLLBAR") return c;
        }
        return HWND{0};
    }();
    ASSERT_NE(bar, 0);
    EXPECT_TRUE(IsWindowVisible(bar));
    Key(VK_END);
    const std::optional<POINT> link = helpview::LinkPoint(viewer_, 1);
    ASSERT_TRUE(link) << "the end scrolled into view";
    EXPECT_GT(GetScrollPos(bar, SB_CTL), 0);
    bool green = false;
    for (int dx = -20; dx <= 20 && !green; ++dx) {
        for (int dy = -8; dy <= 8 && !green; ++dy) green = Pixel(viewer_, link->x + dx, link->y + dy) == RGB(0, 128, 0);
    }
    EXPECT_TRUE(green);
}

// The most paragraphs a topic can have: laid out where it shows, the end
// is reached and its link found as in a short topic.
TEST_F(HelpViewerTest, ATopicOfTheMostParagraphsScrollsToItsEnd) {
    win16::help::Topic topic{1, "Many", {}};
    for (int i = 0; i < 65534; ++i) topic.paragraphs.push_back({{{"line " + std::to_string(i), std::nullopt}}});
    topic.paragraphs.push_back({{{"end", 1}}});
    OpenViewer(win16::help::HelpFile{"Big", 1, {std::move(topic)}});
    EXPECT_FALSE(helpview::LinkPoint(viewer_, 1));
    Key(VK_END);
    const std::optional<POINT> link = helpview::LinkPoint(viewer_, 1);
    ASSERT_TRUE(link);
    Click(viewer_, *link);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 1u);
    EXPECT_FALSE(helpview::LinkPoint(viewer_, 1)) << "shown again from its top";
}

// Lines as the layout breaks them: a "\n" from the source's lists always,
// and at any width no line begins with a closing mark or a small kana nor
// ends with an opening mark.
TEST_F(HelpViewerTest, LinesBreakAtListItemsAndKeepKinsoku) {
    const HDC hdc = CreateCompatibleDC(0);
    const HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    const helpview::TopicFonts fonts{system, system, system};
    const auto lines_of = [&](const std::string& text, int width) {
        win16::help::Topic topic{1, "T", {{{{text, std::nullopt}}}}};
        const helpview::TopicView view = helpview::ViewOfTopic(topic);
        const helpview::TopicLayout layout = helpview::MeasureTopic(hdc, fonts, view, width);
        std::vector<std::string> lines;
        for (const helpview::Run& run : helpview::RunsBetween(hdc, fonts, view, layout, 0, layout.height)) {
            if (run.style == helpview::RunStyle::kText) lines.push_back(run.text);
        }
        return lines;
    };
    EXPECT_EQ(lines_of(Cp932("一つ目\n二つ目\nthree"), 400),
              (std::vector<std::string>{Cp932("一つ目"), Cp932("二つ目"), "three"}));

    std::string text;
    for (int i = 0; i < 12; ++i) text += "「あいうえお」、かきくけこっ。ー";
    text = Cp932(text.c_str());
    const std::vector<std::string> not_first = {Cp932("」"), Cp932("、"), Cp932("。"), Cp932("っ"), Cp932("ー")};
    int breaks = 0;
    for (int width = 60; width <= 300; width += 7) {
        const std::vector<std::string> lines = lines_of(text, width);
        breaks += static_cast<int>(lines.size()) - 1;
        std::string joined;
        for (const std::string& line : lines) {
            joined += line;
            for (const std::string& mark : not_first) EXPECT_FALSE(line.starts_with(mark)) << width << ": " << line;
            EXPECT_FALSE(line.ends_with(Cp932("「"))) << width << ": " << line;
        }
        EXPECT_EQ(joined, text) << "nothing lost or doubled at width " << width;
    }
    EXPECT_GT(breaks, 100) << "the text was broken often enough to tell";
    DeleteDC(hdc);
}

// The viewer from the keyboard: Tab and Shift+Tab choose a link, Enter
// follows it, C and B (with Alt or without) are its buttons' mnemonics,
// also after a click on a button, and Esc closes it.
TEST_F(HelpViewerTest, TheKeyboardChoosesLinksPressesButtonsAndCloses) {
    OpenSample();
    SetFocus(viewer_);
    EXPECT_FALSE(helpview::SelectedLink(viewer_));
    Key(VK_TAB);
    EXPECT_EQ(helpview::SelectedLink(viewer_), 3000u);
    Key(VK_TAB);
    EXPECT_EQ(helpview::SelectedLink(viewer_), 4000u);
    Key(VK_TAB);
    EXPECT_EQ(helpview::SelectedLink(viewer_), 3000u) << "round to the first";
    KeyWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(helpview::SelectedLink(viewer_), 4000u);
    Key(VK_RETURN);
    EXPECT_EQ(helpview::ShownTopic(viewer_), 4000u);
    EXPECT_FALSE(helpview::SelectedLink(viewer_)) << "a new topic starts with none chosen";

    Type("c");
    EXPECT_EQ(helpview::ShownTopic(viewer_), 1u);
    PostMessage(viewer_, WM_SYSCHAR, 'b', 0);
    Pump();
    EXPECT_EQ(helpview::ShownTopic(viewer_), 4000u) << "Alt+B goes back";
    SendMessage(viewer_, WM_COMMAND, helpview::kBackButton, 0);
    EXPECT_EQ(GetFocus(), viewer_) << "the keyboard stays with the viewer after a button";
    PostMessage(viewer_, WM_SYSCHAR, 'C', 0);
    Pump();
    EXPECT_EQ(helpview::ShownTopic(viewer_), 1u);
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(viewer_));
}

// Its size and place are kept from one use to the next, and a place that
// no longer lies on the screen is moved onto it.
TEST_F(HelpViewerTest, KeepsItsSizeAndPlaceBetweenUses) {
    const std::string config = (std::filesystem::temp_directory_path() / ("helpview-" + std::to_string(getpid()))).string();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    OpenSample();
    MoveWindow(viewer_, 40, 50, 520, 430, TRUE);
    Request(HELP_QUIT);
    ASSERT_FALSE(IsWindow(viewer_));
    OpenSample();
    RECT r{};
    GetWindowRect(viewer_, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 520);
    EXPECT_EQ(r.bottom - r.top, 430);
    Request(HELP_QUIT);

    WritePrivateProfileString("Windows Help", "M_WindowPosition", "[5000,-300,100000,50,0]", "winhelp.ini");
    OpenSample();
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    GetWindowRect(viewer_, &r);
    EXPECT_GE(r.left, screen.left);
    EXPECT_GE(r.top, screen.top);
    EXPECT_LE(r.right, screen.right);
    EXPECT_LE(r.bottom, screen.bottom);
    EXPECT_GE(r.bottom - r.top, 160) << "never too small to use";
    Request(HELP_QUIT);
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config);
}

// The wheel scrolls three lines a notch, wherever the keyboard is: on a
// button (which hands it on), on the viewer, or nowhere.
TEST_F(HelpViewerTest, TheWheelScrollsThreeLinesANotch) {
    std::string source = "# 1 Long\n";
    for (int i = 0; i < 60; ++i) source += "line " + std::to_string(i) + "\n\n";
    OpenViewer(std::get<win16::help::HelpFile>(helpc::CompileHelpSource(source)));
    Request(HELP_CONTEXT, 1);
    HWND bar = 0;
    for (HWND c = GetWindow(viewer_, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassName(c, name, sizeof name);
        if (std::string(name) == "SCROLLBAR") bar = c;
    }
    ASSERT_NE(bar, 0);
    const POINT middle{200, 200};
    SetFocus(GetDlgItem(viewer_, helpview::kContentsButton));
    win16::user::PostWheel(viewer_, -WHEEL_DELTA, middle);
    Pump();
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 48);
    SetFocus(viewer_);
    win16::user::PostWheel(viewer_, -2 * WHEEL_DELTA, middle);
    Pump();
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 144);
    SetFocus(0);
    win16::user::PostWheel(viewer_, WHEEL_DELTA, middle);
    Pump();
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 96);
}

TEST_F(HelpViewerTest, QuitClosesTheViewer) {
    OpenSample();
    Request(HELP_QUIT);
    EXPECT_FALSE(IsWindow(viewer_));
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

}  // namespace
}  // namespace dialog_test
