// The help viewer's window, in-process: requests, links, the index and Back.
#include "dialog_fixture.h"
#include "help/help_file.h"
#include "help_source.h"
#include "help_viewer.h"
#include "kernel/module.h"

namespace dialog_test {
namespace {

using helpview::kHelpRequest;

class HelpViewerTest : public DialogTest {
protected:
    HWND OpenViewer(win16::help::HelpFile file) {
        EXPECT_TRUE(helpview::RegisterHelpViewer(win16::kAppInstance));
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
