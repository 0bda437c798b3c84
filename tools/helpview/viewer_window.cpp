// The viewer's window procedure. One viewer window runs per process, so its
// state is kept here as a program of the time kept its globals.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "help_viewer.h"
#include "kernel/cp932.h"
#include "topic_layout.h"
#include "topic_text.h"
#include "win16/gdi.h"
#include "win16/kernel.h"

namespace helpview {
namespace {

constexpr const char* kViewerClass = "WinHelpViewer";
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;
constexpr int kBarHeight = kButtonHeight + 8;
constexpr int kLineStep = 16;
constexpr COLORREF kLinkColour = RGB(0, 128, 0);
constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 400;
constexpr int kMinWidth = 240;
constexpr int kMinHeight = 160;
// Where the viewer keeps its place between uses, in the Windows directory
// as the help engine of the time kept it in its own section.
constexpr const char* kPlaceFile = "winhelp.ini";
constexpr const char* kPlaceSection = "Windows Help";
constexpr const char* kPlaceKey = "M_WindowPosition";

struct ViewerState {
    win16::help::HelpFile file;
    TopicView view;
    std::vector<TopicView> history;  // the topics shown before, the last one on top
    TopicLayout layout;
    std::optional<SpanRef> selected;  // the link that Tab chose, which Enter follows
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
    state.selected.reset();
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
        if (state.selected == run.source) {
            const RECT around{run.x - 1, y, run.x + run.width + 1, y + run.height};
            DrawFocusRect(hdc, &around);
        }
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

// "[x,y,width,height,0]", as the window last stood; an icon keeps the
// place it had before.
void KeepPlace(HWND hwnd) {
    if (IsIconic(hwnd) || IsZoomed(hwnd)) return;
    RECT r{};
    GetWindowRect(hwnd, &r);
    char text[64];
    wsprintf(text, "[%d,%d,%d,%d,0]", r.left, r.top, r.right - r.left, r.bottom - r.top);
    WritePrivateProfileString(kPlaceSection, kPlaceKey, text, kPlaceFile);
}

struct Place {
    int x, y, width, height;
};

// The place kept from the last use, moved onto the screen if it lies off
// it now; the default size at the system's default place without one.
Place KeptPlace() {
    const Place fallback{CW_USEDEFAULT, CW_USEDEFAULT, kDefaultWidth, kDefaultHeight};
    char text[64] = "";
    GetPrivateProfileString(kPlaceSection, kPlaceKey, "", text, sizeof text, kPlaceFile);
    int x = 0, y = 0, width = 0, height = 0, maximized = 0;
    if (std::sscanf(text, "[%d,%d,%d,%d,%d]", &x, &y, &width, &height, &maximized) != 5) return fallback;
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    width = std::clamp(width, kMinWidth, std::max(kMinWidth, static_cast<int>(screen.right - screen.left)));
    height = std::clamp(height, kMinHeight, std::max(kMinHeight, static_cast<int>(screen.bottom - screen.top)));
    x = std::clamp(x, static_cast<int>(screen.left), std::max(static_cast<int>(screen.left), static_cast<int>(screen.right) - width));
    y = std::clamp(y, static_cast<int>(screen.top), std::max(static_cast<int>(screen.top), static_cast<int>(screen.bottom) - height));
    return Place{x, y, width, height};
}

void Destroy(HWND hwnd) {
    KeepPlace(hwnd);
    ViewerState& state = *Viewer();
    DeleteObject(state.fonts.title);
    DeleteObject(state.fonts.link);
    PostQuitMessage(0);
}

// Tab and Shift+Tab choose the next or the previous link, which scrolls
// into view.
void SelectLink(HWND hwnd, bool forward) {
    ViewerState& state = *Viewer();
    state.selected = NextLink(state.view, state.selected, forward);
    if (!state.selected) return;
    const RECT area = TextArea(hwnd);
    const int top = state.layout.tops[state.selected->block];
    const int bottom = state.layout.tops[state.selected->block + 1];
    if (top < state.scroll || bottom > state.scroll + area.bottom - area.top) ScrollTo(hwnd, top - kTopicMargin);
    InvalidateRect(hwnd, &area, TRUE);
}

void FollowSelectedLink(HWND hwnd) {
    const ViewerState& state = *Viewer();
    if (!state.selected) return;
    if (const std::optional<uint32_t> target = LinkTarget(state.view, *state.selected)) ShowContext(hwnd, *target);
}

// Three lines a notch, as a wheel scrolled text in later Windows.
void Wheel(HWND hwnd, WPARAM distance) {
    const int notches = static_cast<SHORT>(distance) / WHEEL_DELTA;
    ScrollTo(hwnd, Viewer()->scroll - notches * 3 * kLineStep);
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
        case VK_TAB: SelectLink(hwnd, GetKeyState(VK_SHIFT) >= 0); break;
        case VK_RETURN: FollowSelectedLink(hwnd); break;
        case VK_ESCAPE: DestroyWindow(hwnd); break;
        default: break;
    }
    return 0;
}

// The buttons' mnemonics, with Alt (WM_SYSCHAR) or without (WM_CHAR).
bool Mnemonic(HWND hwnd, WPARAM character) {
    switch (character) {
        case 'c': case 'C': Show(hwnd, IndexOf(Viewer()->file), true); return true;
        case 'b': case 'B': GoBack(hwnd); return true;
        default: return false;
    }
}

// A click on a button leaves the keyboard with the viewer, for its keys.
void ButtonCommand(HWND hwnd, WPARAM id) {
    if (id == kContentsButton) Show(hwnd, IndexOf(Viewer()->file), true);
    if (id == kBackButton) GoBack(hwnd);
    if (IsWindow(hwnd)) SetFocus(hwnd);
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
        case WM_CHAR: Mnemonic(hwnd, wParam); return 0;
        case WM_SYSCHAR:
            if (Mnemonic(hwnd, wParam)) return 0;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_VSCROLL: Scroll(hwnd, wParam, lParam); return 0;
        case WM_MOUSEWHEEL: Wheel(hwnd, wParam); return 0;
        case WM_COMMAND: ButtonCommand(hwnd, wParam); return 0;
        case kHelpRequest: Request(hwnd, wParam, lParam); return 0;
        case win16::user::kGetAccessibleText:
            if (lParam != 0) *reinterpret_cast<win16::user::AccessibleText*>(lParam) = ReadableText(Viewer()->view, Viewer()->selected);
            return TRUE;
        case win16::user::kFollowAccessibleLink:
            if (const std::optional<uint32_t> target = NthLinkTarget(Viewer()->view, wParam)) ShowContext(hwnd, *target);
            return 0;
        case WM_DESTROY: Destroy(hwnd); return 0;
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
    const Place place = KeptPlace();
    return CreateWindow(kViewerClass, title.c_str(), WS_OVERLAPPEDWINDOW, place.x, place.y, place.width, place.height,
                        0, 0, instance, nullptr);
}

std::optional<uint32_t> ShownTopic(HWND) { return Viewer() ? Viewer()->view.context : std::nullopt; }

bool ShowsTopicList(HWND) { return Viewer() && !Viewer()->view.context; }

std::optional<uint32_t> SelectedLink(HWND) {
    if (!Viewer() || !Viewer()->selected) return std::nullopt;
    return LinkTarget(Viewer()->view, *Viewer()->selected);
}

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
