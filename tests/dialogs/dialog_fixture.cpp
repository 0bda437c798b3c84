#include "dialog_fixture.h"

#include <algorithm>

#include "kernel/cp932.h"
#include "kernel/module.h"
#include "user/input.h"
#include "testing/headless_user.h"
#include "user/windows/user_system.h"
#include "user/frame/window_surface.h"

namespace dialog_test {
namespace {

constexpr const char* kOwnerClass = "DialogTestOwner";

LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

POINT ScreenPoint(HWND hwnd, POINT p) {
    ClientToScreen(hwnd, &p);
    return p;
}

}  // namespace

std::vector<WORD> DialogLog::CommandIds() const {
    std::vector<WORD> ids;
    for (const Command& c : commands) ids.push_back(c.id);
    return ids;
}

int DialogLog::Count(WORD id, WORD code) const {
    return static_cast<int>(std::count_if(commands.begin(), commands.end(),
                                          [&](const Command& c) { return c.id == id && c.code == code; }));
}

DialogLog& Log() {
    static DialogLog log;
    return log;
}

BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogLog& log = Log();
    log.messages.push_back(message);
    switch (message) {
        case WM_INITDIALOG:
            log.init_param = lParam;
            log.init_focus = static_cast<HWND>(wParam);
            return log.on_init(dialog);
        case WM_COMMAND:
            log.commands.push_back(Command{wParam, static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam)});
            return log.on_command ? log.on_command(dialog, wParam, lParam) : TRUE;
        case WM_HSCROLL:
        case WM_VSCROLL:
            log.scrolls.push_back(Scroll{message, wParam, LOWORD(lParam), static_cast<HWND>(HIWORD(lParam))});
            return TRUE;
        case WM_CTLCOLOR:
            log.colours.emplace_back(static_cast<HWND>(LOWORD(lParam)), HIWORD(lParam));
            if (log.brush == 0) return FALSE;
            SetBkMode(static_cast<HDC>(wParam), TRANSPARENT);
            return static_cast<BOOL>(log.brush);
        default:
            return FALSE;
    }
}

std::string Cp932(const char* utf8) { return win16::cp932::FromUtf8(utf8).value(); }

void DialogTest::SetUp() {
    Log() = DialogLog{};
    win16::SetTimeSource(&clock_);
    headless_ = &win16::testing::StartHeadlessUser();
    headless_->SetPrintMessageBoxes(false);
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = win16::kAppInstance;
    wc.lpszClassName = kOwnerClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    owner_ = CreateWindow(kOwnerClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                          win16::kAppInstance, nullptr);
    ASSERT_NE(owner_, 0);
}

void DialogTest::TearDown() {
    win16::user::StopUser();
    win16::SetTimeSource(nullptr);
    Log() = DialogLog{};
}

HWND DialogTest::Open(int id, LPARAM param) {
    dialog_ = CreateDialogParam(win16::kAppInstance, MAKEINTRESOURCE(id), owner_, TestDialogProc, param);
    Pump();
    return dialog_;
}

void DialogTest::Pump() {
    MSG msg;
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            // Left for the test to see, as a program's loop would end on it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (dialog_ != 0 && IsDialogMessage(dialog_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void DialogTest::Key(WPARAM vk) {
    const HWND target = GetFocus() != 0 ? GetFocus() : dialog_;
    win16::user::PostInput(target, WM_KEYDOWN, vk, 1, POINT{});
    win16::user::PostInput(target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u), POINT{});
    Pump();
}

void DialogTest::KeyWith(WPARAM modifier, WPARAM vk) {
    const HWND target = GetFocus() != 0 ? GetFocus() : dialog_;
    win16::user::PostInput(target, WM_KEYDOWN, modifier, 1, POINT{});
    Key(vk);
    win16::user::PostInput(GetFocus() != 0 ? GetFocus() : dialog_, WM_KEYUP, modifier, static_cast<LPARAM>(0xC0000001u), POINT{});
    Pump();
}

void DialogTest::Type(const std::string& cp932) {
    for (const char c : cp932) {
        win16::user::PostInput(GetFocus() != 0 ? GetFocus() : dialog_, WM_CHAR, static_cast<BYTE>(c), 1, POINT{});
        Pump();
    }
}

void DialogTest::Mouse(HWND hwnd, UINT message, POINT p) {
    const WPARAM keys = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
    win16::user::PostInput(hwnd, message, keys, MAKELPARAM(p.x, p.y), ScreenPoint(hwnd, p));
    Pump();
}

void DialogTest::Click(HWND hwnd, POINT p) {
    Mouse(hwnd, WM_LBUTTONDOWN, p);
    Mouse(hwnd, WM_LBUTTONUP, p);
}

void DialogTest::DoubleClick(HWND hwnd, POINT p) {
    Click(hwnd, p);
    Mouse(hwnd, WM_LBUTTONDBLCLK, p);
    Mouse(hwnd, WM_LBUTTONUP, p);
}

COLORREF DialogTest::Pixel(HWND hwnd, int x, int y) {
    Pump();
    const std::optional<win16::user::SurfacePlace> place = win16::user::LocateInSurface(hwnd);
    if (!place || place->surface == nullptr) return CLR_INVALID;
    const int sx = place->client_origin.x + x;
    const int sy = place->client_origin.y + y;
    if (sx < 0 || sy < 0 || sx >= place->surface->Width() || sy >= place->surface->Height()) return CLR_INVALID;
    const uint32_t rgb = place->surface->At(sx, sy);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace dialog_test
