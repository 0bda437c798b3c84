// The viewer's window procedure. One viewer window runs per process, so its
// state is kept here as a program of the time kept its globals.
#include <algorithm>
#include <memory>
#include <vector>

#include "help_viewer.h"
#include "kernel/cp932.h"
#include "topic_layout.h"
#include "win16/gdi.h"

namespace helpview {
namespace {

constexpr const char* kViewerClass = "WinHelpViewer";
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;
constexpr int kBarHeight = kButtonHeight + 8;
constexpr int kLineStep = 16;
constexpr COLORREF kLinkColour = RGB(0, 128, 0);

struct ViewerState {
    win16::help::HelpFile file;
    TopicView view;
    std::vector<TopicView> history;  // the topics shown before, the last one on top
    TopicLayout layout;
    int scroll = 0;
    TopicFonts fonts;
    HWND back = 0;
    HWND scroll_bar = 0;
};

std::unique_ptr<ViewerState>& Viewer() {
    static std::unique_ptr<ViewerState> state;
    return state;
}

std::string Cp932(const char* utf8) { return win16::cp932::FromUtf8(utf8).value_or(utf8); }

HFONT DerivedFont(HFONT base, bool bold, bool underline, int extra_height) {
    LOGFONT lf{};
    GetObject(base, sizeof lf, &lf);
    if (bold) lf.lfWeight = FW_BOLD;
    lf.lfUnderline = underline ? 1 : 0;
    if (lf.lfHeight < 0) lf.lfHeight -= extra_height;
    if (lf.lfHeight > 0) lf.lfHeight += extra_height;
    if (lf.lfHeight == 0) lf.lfHeight = -(16 + extra_height);
    return CreateFontIndirect(&lf);
}

RECT TextArea(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    client.top = kBarHeight;
    if (Viewer() && IsWindowVisible(Viewer()->scroll_bar)) client.right -= GetSystemMetrics(SM_CXVSCROLL);
    return client;
}

int MaxScroll(HWND hwnd) {
    const RECT area = TextArea(hwnd);
    return std::max(0, Viewer()->layout.height - (area.bottom - area.top));
}

void UpdateScrollBar(HWND hwnd) {
    ViewerState& state = *Viewer();
    RECT client{};
    GetClientRect(hwnd, &client);
    const bool needed = state.layout.height > client.bottom - kBarHeight;
    ShowWindow(state.scroll_bar, needed ? SW_SHOWNA : SW_HIDE);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    MoveWindow(state.scroll_bar, client.right - width, kBarHeight, width, std::max(0, client.bottom - kBarHeight), TRUE);
    state.scroll = std::clamp(state.scroll, 0, MaxScroll(hwnd));
    SetScrollRange(state.scroll_bar, SB_CTL, 0, std::max(1, MaxScroll(hwnd)), FALSE);
    SetScrollPos(state.scroll_bar, SB_CTL, state.scroll, TRUE);
}

void LayOut(HWND hwnd) {
    ViewerState& state = *Viewer();
    // Measured on a memory DC: the window may not show yet.
    const HDC hdc = CreateCompatibleDC(0);
    RECT client{};
    GetClientRect(hwnd, &client);
    // Laid out for the width left beside a scroll bar once the text needs one.
    state.layout = MeasureTopic(hdc, state.fonts, state.view, client.right);
    if (state.layout.height > client.bottom - kBarHeight) {
        state.layout = MeasureTopic(hdc, state.fonts, state.view, client.right - GetSystemMetrics(SM_CXVSCROLL));
    }
    DeleteDC(hdc);
    UpdateScrollBar(hwnd);
    EnableWindow(state.back, !state.history.empty());
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The runs that show in the text area now, in layout coordinates.
std::vector<Run> VisibleRuns(HWND hwnd) {
    const ViewerState& state = *Viewer();
    const RECT area = TextArea(hwnd);
    const HDC hdc = CreateCompatibleDC(0);
    std::vector<Run> runs =
        RunsBetween(hdc, state.fonts, state.view, state.layout, state.scroll, state.scroll + area.bottom - area.top);
    DeleteDC(hdc);
    return runs;
}

void Show(HWND hwnd, TopicView view, bool remember) {
    ViewerState& state = *Viewer();
    if (remember) state.history.push_back(std::move(state.view));
    state.view = std::move(view);
    state.scroll = 0;
    LayOut(hwnd);
}

TopicView IndexOf(const win16::help::HelpFile& file) {
    if (file.contents) {
        if (const win16::help::Topic* topic = file.Find(*file.contents)) return ViewOfTopic(*topic);
    }
    return ListOfTopics(file);
}

void ShowContext(HWND hwnd, uint32_t context) {
    const win16::help::Topic* topic = Viewer()->file.Find(context);
    if (topic == nullptr) {
        MessageBeep(0);
        Show(hwnd, IndexOf(Viewer()->file), true);
        return;
    }
    Show(hwnd, ViewOfTopic(*topic), true);
}

void GoBack(HWND hwnd) {
    ViewerState& state = *Viewer();
    if (state.history.empty()) return;
    TopicView previous = std::move(state.history.back());
    state.history.pop_back();
    Show(hwnd, std::move(previous), false);
}

void ScrollTo(HWND hwnd, int scroll) {
    ViewerState& state = *Viewer();
    const int target = std::clamp(scroll, 0, MaxScroll(hwnd));
    if (target == state.scroll) return;
    state.scroll = target;
    SetScrollPos(state.scroll_bar, SB_CTL, target, TRUE);
    RECT area = TextArea(hwnd);
    InvalidateRect(hwnd, &area, TRUE);
}

void Scroll(HWND hwnd, WPARAM code, LPARAM lParam) {
    const RECT area = TextArea(hwnd);
    const int page = std::max(kLineStep, area.bottom - area.top - kLineStep);
    const int now = Viewer()->scroll;
    switch (code) {
        case SB_LINEUP: ScrollTo(hwnd, now - kLineStep); break;
        case SB_LINEDOWN: ScrollTo(hwnd, now + kLineStep); break;
        case SB_PAGEUP: ScrollTo(hwnd, now - page); break;
        case SB_PAGEDOWN: ScrollTo(hwnd, now + page); break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: ScrollTo(hwnd, static_cast<SHORT>(LOWORD(lParam))); break;
        case SB_TOP: ScrollTo(hwnd, 0); break;
        case SB_BOTTOM: ScrollTo(hwnd, MaxScroll(hwnd)); break;
        default: break;
    }
}

void Request(HWND hwnd, WPARAM command, LPARAM context) {
    switch (command) {
        case HELP_QUIT: DestroyWindow(hwnd); return;
        case HELP_INDEX: Show(hwnd, IndexOf(Viewer()->file), true); break;
        case HELP_CONTEXT: ShowContext(hwnd, static_cast<uint32_t>(context)); break;
        default: return;
    }
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    ShowWindow(hwnd, SW_SHOW);
    BringWindowToTop(hwnd);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC hdc = BeginPaint(hwnd, &ps);
    const ViewerState& state = *Viewer();
    const RECT area = TextArea(hwnd);
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    SetBkMode(hdc, TRANSPARENT);
    for (const Run& run : VisibleRuns(hwnd)) {
        const int y = area.top + run.y - state.scroll;
        if (y + run.height < area.top || y > area.bottom) continue;
        SelectObject(hdc, state.fonts.For(run.style));
        SetTextColor(hdc, run.style == RunStyle::kLink ? kLinkColour : RGB(0, 0, 0));
        TextOut(hdc, run.x, y, run.text.c_str(), static_cast<int>(run.text.size()));
    }
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    EndPaint(hwnd, &ps);
}

std::optional<uint32_t> LinkUnder(HWND hwnd, POINT p) {
    const RECT area = TextArea(hwnd);
    if (p.y < area.top || p.x >= area.right) return std::nullopt;
    return LinkAt(VisibleRuns(hwnd), POINT{p.x, p.y - area.top + Viewer()->scroll});
}

void Create(HWND hwnd, HINSTANCE instance) {
    ViewerState& state = *Viewer();
    const HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    state.fonts = TopicFonts{DerivedFont(system, true, false, 4), system, DerivedFont(system, false, true, 0)};
    CreateWindow("BUTTON", Cp932("目次(&C)").c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 4,
                 kButtonWidth, kButtonHeight, hwnd, static_cast<HMENU>(kContentsButton), instance, nullptr);
    state.back = CreateWindow("BUTTON", Cp932("戻る(&B)").c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                              8 + kButtonWidth, 4, kButtonWidth, kButtonHeight, hwnd, static_cast<HMENU>(kBackButton),
                              instance, nullptr);
    state.scroll_bar = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd, 0, instance, nullptr);
}

void Destroy() {
    ViewerState& state = *Viewer();
    DeleteObject(state.fonts.title);
    DeleteObject(state.fonts.link);
    PostQuitMessage(0);
}

LRESULT KeyDown(HWND hwnd, WPARAM key) {
    switch (key) {
        case VK_PRIOR: Scroll(hwnd, SB_PAGEUP, 0); break;
        case VK_NEXT: Scroll(hwnd, SB_PAGEDOWN, 0); break;
        case VK_UP: Scroll(hwnd, SB_LINEUP, 0); break;
        case VK_DOWN: Scroll(hwnd, SB_LINEDOWN, 0); break;
        case VK_HOME: Scroll(hwnd, SB_TOP, 0); break;
        case VK_END: Scroll(hwnd, SB_BOTTOM, 0); break;
        case VK_BACK: GoBack(hwnd); break;
        default: break;
    }
    return 0;
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!Viewer()) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: Create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)->hInstance); return 0;
        case WM_SIZE: LayOut(hwnd); return 0;
        case WM_PAINT: Paint(hwnd); return 0;
        case WM_LBUTTONDOWN:
            if (const std::optional<uint32_t> link = LinkUnder(hwnd, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))})) {
                ShowContext(hwnd, *link);
            }
            return 0;
        case WM_KEYDOWN: return KeyDown(hwnd, wParam);
        case WM_VSCROLL: Scroll(hwnd, wParam, lParam); return 0;
        case WM_COMMAND:
            if (wParam == kContentsButton) Show(hwnd, IndexOf(Viewer()->file), true);
            if (wParam == kBackButton) GoBack(hwnd);
            return 0;
        case kHelpRequest: Request(hwnd, wParam, lParam); return 0;
        case WM_DESTROY: Destroy(); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

bool RegisterHelpViewer(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ViewerProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kViewerClass;
    return RegisterClass(&wc) != 0;
}

HWND OpenHelpViewer(HINSTANCE instance, win16::help::HelpFile file) {
    Viewer() = std::make_unique<ViewerState>();
    Viewer()->view = IndexOf(file);
    const std::string title = file.title.empty() ? Cp932("ヘルプ") : file.title;
    Viewer()->file = std::move(file);
    return CreateWindow(kViewerClass, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 480, 400, 0, 0,
                        instance, nullptr);
}

std::optional<uint32_t> ShownTopic(HWND) { return Viewer() ? Viewer()->view.context : std::nullopt; }

bool ShowsTopicList(HWND) { return Viewer() && !Viewer()->view.context; }

std::optional<POINT> LinkPoint(HWND hwnd, uint32_t target) {
    if (!Viewer()) return std::nullopt;
    const RECT area = TextArea(hwnd);
    for (const Run& run : VisibleRuns(hwnd)) {
        const int y = area.top + run.y - Viewer()->scroll + run.height / 2;
        if (run.link == target && y >= area.top && y < area.bottom) return POINT{run.x + run.width / 2, y};
    }
    return std::nullopt;
}

}  // namespace helpview
