#include "backend/x11/x11_presentation.h"

#include <X11/XKBlib.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "backend/x11/host_placement.h"
#include "backend/x11/window_manager.h"
#include "gdi/display.h"
#include "kernel/cp932.h"
#include "kernel/module_state.h"
#include "user/input.h"

namespace win16::x11 {
namespace {

constexpr int kManagerRetries = 20;
constexpr std::chrono::milliseconds kManagerRetryDelay(250);

// A new X window, or one of a new size, starts blank: it is given all of
// the window's pixels.
void ShowWhole(HostWindow& host, const user::WindowLook& look) {
    if (look.pixels != nullptr) host.Show(*look.pixels, look.pixels->Bounds());
}

}  // namespace

std::unique_ptr<X11Presentation> X11Presentation::Open(const char* display_name, int scale) {
    std::unique_ptr<X11Connection> x = X11Connection::Open(display_name);
    if (!x) return nullptr;
    if (scale < 1 || scale > 3) scale = x->DesktopDpi() >= 144 ? 2 : 1;
    return std::unique_ptr<X11Presentation>(new X11Presentation(std::move(x), scale));
}

X11Presentation::X11Presentation(std::unique_ptr<X11Connection> x, int scale)
    : x_(std::move(x)), text_(*x_, [this] {
          for (const auto& [hwnd, host] : hosts_) FollowCaret(hwnd);
      }) {
    const RECT work = x_->WorkArea();
    mapping_ = ScreenMapping{POINT{work.left, work.top}, scale};
    screen_ = user::ScreenSize{(work.right - work.left) / scale, (work.bottom - work.top) / scale};
    gdi::SetDisplaySize(SIZE{screen_.cx, screen_.cy});
    // Held keys repeat as presses only, as Windows' auto-repeat does.
    XkbSetDetectableAutoRepeat(x_->Dpy(), True, nullptr);
    // A window manager names itself on the root window as it starts.
    XSelectInput(x_->Dpy(), x_->Root(), PropertyChangeMask);
    TakeLaunchTime();
    listening_.emplace(this);
}

// A launcher names the program it starts for the user in
// DESKTOP_STARTUP_ID, ending in _TIME and the X time of the user's action.
// It is this program's alone: a program started from here gets a name of
// its own.
void X11Presentation::TakeLaunchTime() {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (id == nullptr) return;
    const std::string_view name(id);
    const size_t at = name.rfind("_TIME");
    if (at != std::string_view::npos) {
        unsigned long time = 0;
        const std::string_view digits = name.substr(at + 5);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
        if (error == std::errc() && end == digits.data() + digits.size() && time != 0) {
            last_input_time_ = time;
            launched_by_user_ = true;
        }
    }
    unsetenv("DESKTOP_STARTUP_ID");
}

std::optional<std::string> X11Presentation::StartupId() {
    if (last_input_time_ == 0) return std::nullopt;
    return kernel::ModuleName() + "-" + std::to_string(getpid()) + "-" + std::to_string(++launches_) + "_TIME" +
           std::to_string(last_input_time_);
}

X11Presentation::~X11Presentation() {
    listening_.reset();
    hosts_.clear();
}

// --- Hosting windows -------------------------------------------------------

HostWindow* X11Presentation::Host(HWND hwnd) const {
    const auto it = hosts_.find(hwnd);
    return it == hosts_.end() ? nullptr : it->second.get();
}

// Every top-level window's look is kept, hidden or not, so that its X
// window can be made again (for a new window manager) as it last was.
void X11Presentation::Remember(HWND hwnd, const user::WindowLook& look) {
    if (look.kind != user::WindowKind::kUnhosted) looks_[hwnd] = look;
}

const user::WindowLook* X11Presentation::Look(HWND hwnd) const {
    const auto it = looks_.find(hwnd);
    return it == looks_.end() ? nullptr : &it->second;
}

HWND X11Presentation::TitleOf(HWND icon) const {
    for (const auto& [hwnd, look] : looks_) {
        if (look.kind == user::WindowKind::kIconTitle && look.owner == icon) return hwnd;
    }
    return 0;
}

Window X11Presentation::HostOf(HWND hwnd) const {
    const HostWindow* host = Host(hwnd);
    return host != nullptr ? host->Id() : None;
}

WindowHints X11Presentation::HintsFor(const user::WindowLook& look, WindowRole role) const {
    WindowHints hints;
    hints.role = role;
    hints.title = cp932::ToUtf8(look.title);
    hints.res_name = kernel::ModuleName();
    hints.res_class = cp932::ToUtf8(look.class_name);
    if (IsDialogRole(role) && look.owner != 0) {
        if (const HostWindow* owner = Host(look.owner)) hints.transient_for = owner->Id();
        hints.modal = look.modal;
    }
    hints.resizable = role == WindowRole::kNormal && look.frame.sizing_frame;
    // A manager that speaks EWMH honours the Motif hints and leaves the
    // windows' own frames alone; others (twm) would put a frame of theirs
    // around each. Where none runs at all it makes no difference.
    hints.unmanaged = OverridesRedirect(role) || !AskManager(*x_).ewmh;
    hints.functions.move = role != WindowRole::kIconTitle && (IsIconRole(role) || look.frame.caption);
    hints.functions.resize = hints.resizable;
    hints.functions.close = role == WindowRole::kIcon || look.frame.system_menu;
    hints.topmost = look.topmost;
    hints.takes_focus = IsDialogRole(role) || role == WindowRole::kNormal;
    hints.position = mapping_.ToRoot(POINT{look.rect.left, look.rect.top});
    hints.size = DeviceSize(look.rect, mapping_);
    return hints;
}

void X11Presentation::ShowHost(HWND hwnd, const user::WindowLook& look) {
    if (look.kind == user::WindowKind::kUnhosted) return;
    const WindowRole role = RoleOf(look);
    HostWindow* host = Host(hwnd);
    if (host != nullptr && host->Hints().role != role) {
        windows_.erase(host->Id());
        hosts_.erase(hwnd);
        host = nullptr;
    }
    if (host == nullptr) {
        auto made = std::make_unique<HostWindow>(*x_, HintsFor(look, role), mapping_);
        host = made.get();
        windows_[host->Id()] = hwnd;
        hosts_[hwnd] = std::move(made);
        FollowCaret(hwnd);
    } else {
        PlaceHost(hwnd, look);
    }
    ShowWhole(*host, look);
    // USER activates a window it shows only after this: what decides is
    // whether the user's own action brings it up.
    const bool by_user = MayTakeKeyboard();
    if (host->Hints().takes_focus && !host->Mapped()) {
        // Whatever the manager makes of the user time (fluxbox ignores
        // it), a window that came up by itself accepts no keyboard.
        SetUserTime(*x_, host->Id(), by_user ? last_input_time_ : 0);
        host->HoldKeyboardBack(!by_user);
    }
    host->Map();
    if (by_user && hwnd == GetActiveWindow()) FocusHost(hwnd);
}

// A window of the program that comes up, or is raised, by itself (an alarm
// notice) does not take the keyboard from another program that has it;
// after the user's own press or key here it does.
bool X11Presentation::MayTakeKeyboard() {
    constexpr auto kUserAction = std::chrono::seconds(1);
    if (launched_by_user_) return true;
    if (std::chrono::steady_clock::now() - last_input_ < kUserAction) return true;
    if (x_focus_ != None) return true;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x_->Dpy(), &focus, &revert);
    return focus == None || focus == PointerRoot || focus == x_->Root() || windows_.contains(focus) ||
           IsManagerWindow(*x_, focus);
}

void X11Presentation::NoteUserInput(unsigned long x_time) {
    last_input_ = std::chrono::steady_clock::now();
    last_input_time_ = x_time;
    launched_by_user_ = false;
}

void X11Presentation::PlaceHost(HWND hwnd, const user::WindowLook& look) {
    HostWindow* host = Host(hwnd);
    if (host == nullptr) return;
    const POINT root = mapping_.ToRoot(POINT{look.rect.left, look.rect.top});
    const SIZE device = DeviceSize(look.rect, mapping_);
    if (following_server_) {
        // The window manager moved it already.
        host->NotePosition(root);
        if (device.cx == host->Size().cx && device.cy == host->Size().cy) return;
    }
    const bool resized = device.cx != host->Size().cx || device.cy != host->Size().cy;
    host->Place(root, device);
    if (resized) ShowWhole(*host, look);
}

// A minimized window becomes an icon, a restored one a framed window
// again: the window manager is told on a new X window.
void X11Presentation::Replace(HWND hwnd) {
    HostWindow* host = Host(hwnd);
    if (host == nullptr) return;
    windows_.erase(host->Id());
    hosts_.erase(hwnd);
    if (const user::WindowLook* look = Look(hwnd); look != nullptr && look->visible) ShowHost(hwnd, *look);
}

// A window is made for the manager there is when it is made. One that
// starts later (a session that starts the clock first) or leaves would find
// the icon and dialogs made for the display as it was: they are made again.
// A manager that is still starting drops the request to show one, so it is
// asked again, every quarter of a second for a few seconds.
void X11Presentation::ManagerChanged() {
    manager_retries_left_ = kManagerRetries;
    FollowManager();
}

void X11Presentation::FollowManager() {
    if (x_->Dead()) return;
    const bool managed = AskManager(*x_).ewmh;
    std::vector<HWND> outdated;
    for (const auto& [hwnd, host] : hosts_) {
        if (!FollowsManagerKind(host->Hints().role)) continue;
        if (host->Hints().unmanaged == managed) {
            outdated.push_back(hwnd);
        } else if (managed && host->Mapped() && !host->Viewable()) {
            host->MapAgain();
        }
    }
    for (HWND hwnd : outdated) Replace(hwnd);
    // Its panels and docks come a moment later (i3 starts its bar after it
    // names itself, and keeps no work area): looked for meanwhile too.
    KeepIconsInWorkArea();
    if (managed && manager_retries_left_-- > 0) manager_retry_.Arm(kManagerRetryDelay);
}

// A panel or dock that comes after the icon (a session that starts the
// clock before its panel) would cover it or its title: the icon moves
// just enough to have both clear of it again, as USER moves it.
void X11Presentation::KeepIconsInWorkArea() {
    if (x_->Dead()) return;
    const RECT work = x_->WorkArea();
    std::vector<std::pair<HWND, POINT>> moves;
    for (const auto& [hwnd, host] : hosts_) {
        const user::WindowLook* icon = Look(hwnd);
        if (host->Hints().role != WindowRole::kIcon || !host->Mapped() || icon == nullptr) continue;
        const POINT top_left = mapping_.ToRoot(POINT{icon->rect.left, icon->rect.top});
        const POINT bottom_right = mapping_.ToRoot(POINT{icon->rect.right, icon->rect.bottom});
        int bottom = bottom_right.y;
        if (const user::WindowLook* title = Look(TitleOf(hwnd)); title != nullptr && title->visible) {
            bottom = std::max(bottom, mapping_.ToRoot(POINT{title->rect.right, title->rect.bottom}).y);
        }
        int dx = 0, dy = 0;
        if (bottom > work.bottom) dy = work.bottom - bottom;
        if (top_left.y + dy < work.top) dy = work.top - top_left.y;
        if (bottom_right.x > work.right) dx = work.right - bottom_right.x;
        if (top_left.x + dx < work.left) dx = work.left - top_left.x;
        if (dx == 0 && dy == 0) continue;
        const POINT to = mapping_.FromRoot(top_left.x + dx, top_left.y + dy);
        moves.emplace_back(hwnd, to);
    }
    for (const auto& [hwnd, to] : moves) user::PlacedByHost(hwnd, to, std::nullopt);
}

// A window that does not take the keyboard by itself (an icon) still takes
// it when clicked, so that Alt+Space opens its menu.
void X11Presentation::FocusHost(HWND hwnd, bool clicked) {
    HostWindow* host = Host(hwnd);
    if (host == nullptr || !(host->Hints().takes_focus || clicked) || x_->Dead()) return;
    if (clicked) host->HoldKeyboardBack(false);
    if (host->KeyboardHeldBack()) return;
    if (!host->Viewable()) {
        focus_when_mapped_ = hwnd;
        return;
    }
    focus_when_mapped_.reset();
    launched_by_user_ = false;
    if (x_focus_ == host->Id()) return;
    // The window may have gone from the screen since it was last heard of.
    x_->Quietly([&] { XSetInputFocus(x_->Dpy(), host->Id(), RevertToParent, CurrentTime); });
}

// The clock's windows minimize as icons of their own and have no place
// in a manager's list of iconified windows, where the user would lose
// them: whatever the manager iconifies comes straight back, the icon and
// a dialog together (a manager may iconify a dialog's owner with it).
void X11Presentation::RestoreIconified() {
    for (const auto& [hwnd, host] : hosts_) {
        if (host->Mapped() && !host->Hints().unmanaged && ManagerIconified(*x_, host->Id())) Deiconify(*x_, host->Id());
    }
}

void X11Presentation::WindowDestroyed(HWND hwnd) {
    if (hwnd == pointer_holder_) ReleasePointer();
    if (HostWindow* host = Host(hwnd)) {
        windows_.erase(host->Id());
        if (x_focus_ == host->Id()) x_focus_ = None;
        hosts_.erase(hwnd);
    }
    if (focus_when_mapped_ == hwnd) focus_when_mapped_.reset();
    carets_.erase(hwnd);
    looks_.erase(hwnd);
}

void X11Presentation::WindowChanged(HWND hwnd, user::WindowChange change, const user::WindowLook& look) {
    Remember(hwnd, look);
    HostWindow* host = Host(hwnd);
    switch (change) {
        case user::WindowChange::kShown:
            ShowHost(hwnd, look);
            break;
        case user::WindowChange::kHidden:
            if (host != nullptr) host->Withdraw();
            break;
        case user::WindowChange::kPlacement:
            if (host == nullptr) break;
            if (RoleOf(look) != host->Hints().role) {
                Replace(hwnd);
            } else {
                PlaceHost(hwnd, look);
            }
            break;
        case user::WindowChange::kTitle:
            if (host != nullptr) host->SetTitle(cp932::ToUtf8(look.title));
            break;
        case user::WindowChange::kEnabled:
        case user::WindowChange::kMenu:
            break;
    }
}

void X11Presentation::WindowRaised(HWND hwnd, const user::WindowLook& look) {
    Remember(hwnd, look);
    HostWindow* host = Host(hwnd);
    if (host == nullptr) return;
    RestoreIconified();
    host->SetTopmost(look.topmost);
    if (host->Mapped()) host->Raise();
    // The title stays above its icon.
    if (HostWindow* title = Host(TitleOf(hwnd)); title != nullptr && title->Mapped()) title->Raise();
    if (hwnd == GetActiveWindow() && MayTakeKeyboard()) FocusHost(hwnd);
}

void X11Presentation::WindowPixelsChanged(HWND hwnd, const gdi::Surface& pixels, const RECT& damage) {
    HostWindow* host = Host(hwnd);
    if (host == nullptr) return;
    host->Show(pixels, damage);
}

// Both grabs want the window on the screen, so they may wait for its
// MapNotify.
void X11Presentation::HoldPointer(HWND hwnd) {
    ReleasePointer();
    pointer_holder_ = hwnd;
    GrabForHolder();
}

void X11Presentation::GrabForHolder() {
    HostWindow* host = Host(pointer_holder_);
    if (grabbed_ || host == nullptr || !host->Viewable() || x_->Dead()) return;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    const bool pointer = XGrabPointer(x_->Dpy(), host->Id(), True, mask, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    const bool keyboard = XGrabKeyboard(x_->Dpy(), host->Id(), True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    grabbed_ = pointer || keyboard;
}

void X11Presentation::ReleasePointer() {
    if (grabbed_ && !x_->Dead()) {
        XUngrabPointer(x_->Dpy(), CurrentTime);
        XUngrabKeyboard(x_->Dpy(), CurrentTime);
        XFlush(x_->Dpy());
    }
    grabbed_ = false;
    pointer_holder_ = 0;
}

void X11Presentation::PreviewPlace(HWND hwnd, POINT origin) {
    HostWindow* host = Host(hwnd);
    if (host != nullptr) host->Place(mapping_.ToRoot(origin), host->Size());
}

void X11Presentation::PreviewShown(HWND hwnd, bool shown) {
    HostWindow* host = Host(hwnd);
    const user::WindowLook* look = Look(hwnd);
    if (shown && look != nullptr && look->visible) {
        ShowHost(hwnd, *look);
    } else if (!shown && host != nullptr) {
        host->Withdraw();
    }
}

bool X11Presentation::MoveByHost(HWND hwnd) { return HandToManager(hwnd, kManagerMove); }

bool X11Presentation::SizeByHost(HWND hwnd, UINT edge) {
    const std::optional<long> direction = ManagerEdgeOf(edge);
    return direction && HandToManager(hwnd, *direction);
}

// A caption or frame dragged while the button is still down is the
// manager's to follow where it offers that (its snapping and edges then
// apply); an icon keeps USER's own loop, which tells a click from a drag.
bool X11Presentation::HandToManager(HWND hwnd, long direction) {
    const HostWindow* host = Host(hwnd);
    if (host == nullptr || host->Hints().unmanaged || host->Hints().role == WindowRole::kIcon ||
        !AskManager(*x_).move_request) {
        return false;
    }
    Window child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned buttons = 0;
    Window root = None;
    if (!XQueryPointer(x_->Dpy(), host->Id(), &root, &child, &root_x, &root_y, &x, &y, &buttons) || !(buttons & Button1Mask)) {
        return false;
    }
    StartManagerMove(*x_, host->Id(), POINT{root_x, root_y}, Button1, direction);
    return true;
}

void X11Presentation::Beep(UINT) {
    if (x_->Dead()) return;
    XBell(x_->Dpy(), 0);
    XFlush(x_->Dpy());
}

// --- The end of the connection ---------------------------------------------

// USER is told once, and shows its windows here no more; a nested loop's
// dispatch and its caller's may both find the connection dead.
void X11Presentation::HandleConnectionLost() {
    if (!listening_) return;
    listening_.reset();
    std::fprintf(stderr, "%s: the X display has gone away; closing\n", kernel::ModuleName().c_str());
    grabbed_ = false;
    pointer_holder_ = 0;
    windows_.clear();
    hosts_.clear();
    user::ScreenGone();
}

}  // namespace win16::x11
