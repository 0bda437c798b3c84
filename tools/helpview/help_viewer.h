// The help viewer's window: a topic's text with its links, a button to the
// index and one back, and a scroll bar when the topic is long. WinHelp's
// requests reach it as kHelpRequest.
#pragma once

#include <cstdint>
#include <optional>

#include "help/help_file.h"
#include "win16/user.h"

namespace helpview {

// wParam HELP_INDEX, HELP_CONTEXT (lParam the context) or HELP_QUIT.
constexpr UINT kHelpRequest = WM_USER + 1;

constexpr int kContentsButton = 1;
constexpr int kBackButton = 2;

bool RegisterHelpViewer(HINSTANCE instance);
// The viewer's window on a help file, showing its index; not shown yet.
HWND OpenHelpViewer(HINSTANCE instance, win16::help::HelpFile file);

// What the window shows: a topic's context, or none for the list of topics.
std::optional<uint32_t> ShownTopic(HWND viewer);
bool ShowsTopicList(HWND viewer);
// The target of the link that Tab chose, when one is chosen.
std::optional<uint32_t> SelectedLink(HWND viewer);
// A point of the window's client area on a link to `target`, when one shows.
std::optional<POINT> LinkPoint(HWND viewer, uint32_t target);

}  // namespace helpview
