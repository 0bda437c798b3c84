// ShowWindow, icons and their titles, SetWindowPos and WM_MOVE, restoring
// through WM_QUERYOPEN, activation.
#include "user/windows/context.h"
#include "user_fixture.h"

namespace user_test {
namespace {

class WindowStateTest : public UserTest {};

struct ShowCase {
    int command;
    bool visible;
    bool iconic;
    bool zoomed;
    bool active;
};

TEST_F(WindowStateTest, EveryShowCommandFromAHiddenWindow) {
    const ShowCase cases[] = {
        {SW_HIDE, false, false, false, false},           {SW_SHOWNORMAL, true, false, false, true},
        {SW_SHOWMINIMIZED, true, true, false, true},     {SW_SHOWMAXIMIZED, true, false, true, true},
        {SW_SHOWNOACTIVATE, true, false, false, false},  {SW_SHOW, true, false, false, true},
        {SW_MINIMIZE, true, true, false, false},         {SW_SHOWMINNOACTIVE, true, true, false, false},
        {SW_SHOWNA, true, false, false, false},          {SW_RESTORE, true, false, false, true},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.command);
        const HWND hwnd = MakeTopLevel();
        EXPECT_FALSE(ShowWindow(hwnd, c.command)) << "it was hidden before";
        EXPECT_EQ(IsWindowVisible(hwnd) != 0, c.visible);
        EXPECT_EQ(IsIconic(hwnd) != 0, c.iconic);
        EXPECT_EQ(IsZoomed(hwnd) != 0, c.zoomed);
        EXPECT_EQ(GetActiveWindow() == hwnd, c.active);
        EXPECT_EQ(ShowWindow(hwnd, SW_HIDE) != 0, c.visible);
        DestroyWindow(hwnd);
    }
}

// The icon's place set while the window is hidden is where the icon first
// shows; the normal rectangle is where a restore puts it.
TEST_F(WindowStateTest, APlacementSetWhileHiddenIsWhereTheIconFirstShows) {
    const HWND hwnd = MakeTopLevel();
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_HIDE));
    placement.flags = WPF_SETMINPOSITION;
    placement.ptMinPosition = POINT{500, 300};
    placement.rcNormalPosition = RECT{40, 50, 240, 150};
    placement.showCmd = SW_HIDE;
    ASSERT_TRUE(SetWindowPlacement(hwnd, &placement));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 500);
    EXPECT_EQ(rect.top, 300);
    ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    EXPECT_EQ(placement.ptMinPosition.x, 500);
    ShowWindow(hwnd, SW_RESTORE);
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.right, 240);
    DestroyWindow(hwnd);
}

// A remembered place from which the icon would not show at all comes back
// to the nearest place on the screen; one that shows part of it stays.
TEST_F(WindowStateTest, ARememberedIconPlaceOffTheScreenComesBackOntoIt) {
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        POINT remembered;
        POINT shown;
    };
    const Case cases[] = {
        {{-31, 0}, {-31, 0}},              {{cx - 5, cy - 5}, {cx - 5, cy - 5}},
        {{cx + 800, 300}, {cx - 36, 300}}, {{200, cy + 40}, {200, cy - 36}},
        {{-36, -36}, {0, 0}},              {{cx, cy}, {cx - 36, cy - 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remembered.x << "," << c.remembered.y);
        const HWND hwnd = MakeTopLevel();
        WINDOWPLACEMENT placement;
        GetWindowPlacement(hwnd, &placement);
        placement.flags = WPF_SETMINPOSITION;
        placement.ptMinPosition = c.remembered;
        placement.showCmd = SW_SHOWMINIMIZED;
        SetWindowPlacement(hwnd, &placement);
        RECT rect;
        GetWindowRect(hwnd, &rect);
        EXPECT_EQ(rect.left, c.shown.x);
        EXPECT_EQ(rect.top, c.shown.y);
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowStateTest, AMinimizedWindowIsAnIconAtTheBottomOfTheScreen) {
    const HWND first = MakeTopLevel("first");
    const HWND second = MakeTopLevel("second");
    ShowWindow(first, SW_SHOWMINIMIZED);
    ShowWindow(second, SW_SHOWMINIMIZED);
    RECT a, b, client;
    GetWindowRect(first, &a);
    GetWindowRect(second, &b);
    GetClientRect(first, &client);
    EXPECT_EQ(a.right - a.left, 36);
    EXPECT_EQ(a.bottom - a.top, 36);
    EXPECT_EQ(client.right, 36);
    EXPECT_EQ(client.bottom, 36);
    EXPECT_GT(a.top, GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICONSPACING));
    EXPECT_LE(a.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(b.top, a.top) << "the next icon sits beside it";
    EXPECT_GE(b.left, a.right);
    // WM_SIZE said so, and WM_MOVE gave the icon's place.
    EXPECT_EQ(Log().Last(first, WM_SIZE)->wParam, SIZE_MINIMIZED);
    EXPECT_EQ(LOWORD(Log().Last(first, WM_MOVE)->lParam), a.left);
    EXPECT_EQ(HIWORD(Log().Last(first, WM_MOVE)->lParam), a.top);
    // Restored, it is back where it was.
    ShowWindow(first, SW_RESTORE);
    GetWindowRect(first, &a);
    EXPECT_EQ((std::vector<int>{a.left, a.top, a.right, a.bottom}), (std::vector<int>{100, 100, 300, 250}));
}

HWND IconTitleOf(HWND icon) {
    static HWND found;
    static HWND wanted;
    found = 0;
    wanted = icon;
    EnumTaskWindows(GetWindowTask(icon), [](HWND hwnd, LPARAM) -> BOOL {
        char name[10];
        GetClassName(hwnd, name, sizeof name);
        if (std::string(name) == "#32772" && GetParent(hwnd) == wanted) {
            found = hwnd;
            return FALSE;
        }
        return TRUE;
    }, 0);
    return found;
}

TEST_F(WindowStateTest, TheIconTitleFollowsItsIcon) {
    const HWND hwnd = MakeTopLevel("Clock");
    EXPECT_EQ(IconTitleOf(hwnd), 0) << "made with the first icon";
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    const HWND title = IconTitleOf(hwnd);
    ASSERT_NE(title, 0);
    EXPECT_TRUE(IsWindowVisible(title));
    char text[20];
    GetWindowText(title, text, sizeof text);
    EXPECT_STREQ(text, "Clock");
    RECT icon, under;
    GetWindowRect(hwnd, &icon);
    GetWindowRect(title, &under);
    EXPECT_GE(under.top, icon.bottom);
    EXPECT_EQ((under.left + under.right) / 2, (icon.left + icon.right) / 2);

    SetWindowText(hwnd, "12:05 AM");
    GetWindowText(title, text, sizeof text);
    EXPECT_STREQ(text, "12:05 AM");
    // Hidden by the program, it stays hidden while the icon moves and rises.
    ShowWindow(title, SW_HIDE);
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(IsWindowVisible(title));
    const HWND active = GetActiveWindow();
    ShowWindow(title, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(title));
    EXPECT_EQ(GetActiveWindow(), active) << "an icon title is never activated";
    // A hidden window shows no icon and no title.
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(title));
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsWindowVisible(title));
    EXPECT_EQ(IconTitleOf(hwnd), title) << "the same title window, made once";
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_FALSE(IsWindowVisible(title));
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsWindow(title));
}

TEST_F(WindowStateTest, MovingAnIconReportsSignedPositions) {
    const HWND hwnd = MakeTopLevel();
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    Log().received.clear();
    SetWindowPos(hwnd, 0, -31, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const Received* move = Log().Last(hwnd, WM_MOVE);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(LOWORD(move->lParam), 0xFFE1) << "low word x";
    EXPECT_EQ(static_cast<SHORT>(LOWORD(move->lParam)), -31);
    EXPECT_EQ(HIWORD(move->lParam), 0);
    EXPECT_EQ(Log().Count(hwnd, WM_SIZE), 0) << "SWP_NOSIZE";
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{-31, 0, 5, 36}));
    // A size asked for an icon stays the icon's.
    SetWindowPos(hwnd, 0, 10, 10, 300, 300, SWP_NOZORDER);
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 36);
    // Not moving sends no WM_MOVE.
    Log().received.clear();
    SetWindowPos(hwnd, HWND_TOP, 50, 50, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Log().Count(hwnd, WM_MOVE), 0);
    // The icon keeps its place through a restore and a minimize.
    ShowWindow(hwnd, SW_RESTORE);
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 10);
}

TEST_F(WindowStateTest, StackingAndRaising) {
    const HWND a = MakeTopLevel("a");
    const HWND b = MakeTopLevel("b");
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), b);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(Headless().Raises(a), 1);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(Headless().Raises(a), 2) << "told again: other programs' windows may cover it";
    EXPECT_EQ(GetActiveWindow(), 0) << "SWP_NOACTIVATE";
    // A topmost window stays above the others.
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), b);
    EXPECT_TRUE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

struct RestoreCase {
    const char* how;
    std::function<void(HWND)> ask;
};

TEST_F(WindowStateTest, RestoringAnIconAsksQueryOpen) {
    const RestoreCase cases[] = {
        {"SC_RESTORE", [](HWND h) { SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"SC_MAXIMIZE", [](HWND h) { SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
        {"double click", [](HWND h) { SendMessage(h, WM_NCLBUTTONDBLCLK, HTCAPTION, 0); }},
        {"ShowWindow", [](HWND h) { ShowWindow(h, SW_SHOWNORMAL); }},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.how);
        const HWND hwnd = MakeTopLevel();
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
        Log().handlers[WM_QUERYOPEN] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; };
        Log().received.clear();
        c.ask(hwnd);
        EXPECT_EQ(Log().Count(hwnd, WM_QUERYOPEN), 1);
        EXPECT_TRUE(IsIconic(hwnd)) << "refused";
        EXPECT_EQ(Log().Count(hwnd, WM_SIZE), 0);
        Log().handlers.erase(WM_QUERYOPEN);  // DefWindowProc says TRUE
        c.ask(hwnd);
        EXPECT_FALSE(IsIconic(hwnd));
        EXPECT_TRUE(IsWindowVisible(hwnd));
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowStateTest, ActivationMessagesAndHandingItOn) {
    const HWND main = MakeTopLevel("main");
    static HWND notice;
    notice = MakeTopLevel("notice");
    ShowWindow(notice, SW_SHOWNOACTIVATE);
    ShowWindow(main, SW_SHOWMINIMIZED);
    ASSERT_EQ(GetActiveWindow(), main);
    const Received* activate = Log().Last(main, WM_ACTIVATE);
    EXPECT_EQ(activate->wParam, WA_ACTIVE);
    EXPECT_EQ(HIWORD(activate->lParam), 1) << "activated as an icon";
    EXPECT_EQ(GetFocus(), 0) << "an icon takes no focus";

    // A window that hands activation on from its WM_ACTIVATE keeps it handed on.
    Log().handlers[WM_ACTIVATE] = [](HWND hwnd, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (wParam != WA_INACTIVE && hwnd != notice) SetActiveWindow(notice);
        return 0;
    };
    SetActiveWindow(notice);
    SetActiveWindow(main);
    EXPECT_EQ(GetActiveWindow(), notice);
    const Received* lost = Log().Last(main, WM_ACTIVATE);
    EXPECT_EQ(lost->wParam, WA_INACTIVE);
    EXPECT_EQ(LOWORD(lost->lParam), notice);
    // Hiding the active window activates the next one.
    Log().handlers.erase(WM_ACTIVATE);
    ShowWindow(notice, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(WindowStateTest, EnableWindowReportsThePreviousState) {
    const HWND hwnd = MakeTopLevel();
    EXPECT_FALSE(EnableWindow(hwnd, FALSE));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(EnableWindow(hwnd, FALSE));
    EXPECT_TRUE(EnableWindow(hwnd, TRUE));
    EXPECT_EQ(Log().Count(hwnd, WM_ENABLE), 2);
    EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_CAPTION);
    EXPECT_FALSE(GetWindowLong(hwnd, GWL_STYLE) & WS_DISABLED);
}

// The system menu greys what the window's styles and state do not allow,
// as Windows 3.1 did, and DefWindowProc refuses those commands whoever
// sends them.
struct SystemMenuCase {
    const char* name;
    DWORD style;
    int show;
    UINT enabled;  // of SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, one bit each in that order
};

constexpr UINT kStyledCommands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE};
constexpr UINT kRestore = 1, kMove = 2, kSize = 4, kMinimize = 8, kMaximize = 16;

TEST_F(WindowStateTest, TheSystemMenuGreysWhatTheStylesDoNotAllow) {
    const DWORD dialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const SystemMenuCase cases[] = {
        {"a dialog", dialog, SW_SHOWNORMAL, kMove},
        {"a dialog with a sizing frame", dialog | WS_THICKFRAME, SW_SHOWNORMAL, kMove | kSize},
        {"a main window", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, kMove | kSize | kMinimize | kMaximize},
        {"a main window made an icon", WS_OVERLAPPEDWINDOW, SW_SHOWMINIMIZED, kRestore | kMove | kMaximize},
        {"a main window maximised", WS_OVERLAPPEDWINDOW, SW_SHOWMAXIMIZED, kRestore | kMinimize},
        {"a window with a maximise box only", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, SW_SHOWNORMAL,
         kMove | kMaximize},
    };
    for (const SystemMenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND hwnd = MakeTopLevel("styled", c.style);
        ShowWindow(hwnd, c.show);
        const HMENU menu = GetSystemMenu(hwnd, FALSE);
        SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);  // opened and left at once
        ASSERT_FALSE(Headless().MenuOpen());
        for (size_t i = 0; i < std::size(kStyledCommands); ++i) {
            const bool allowed = (c.enabled & (1u << i)) != 0;
            EXPECT_EQ(GetMenuState(menu, kStyledCommands[i], MF_BYCOMMAND) & MF_GRAYED, allowed ? 0u : MF_GRAYED)
                << "item " << i;
        }
        EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u) << "closing is always there";
        const bool iconic = IsIconic(hwnd) != 0, zoomed = IsZoomed(hwnd) != 0;
        if (!(c.enabled & kMinimize)) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            EXPECT_EQ(IsIconic(hwnd) != 0, iconic) << "SC_MINIMIZE refused";
        }
        if (!(c.enabled & kMaximize)) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            EXPECT_EQ(IsZoomed(hwnd) != 0, zoomed) << "SC_MAXIMIZE refused";
        }
        if (!(c.enabled & kRestore)) {
            RECT before, after;
            GetWindowRect(hwnd, &before);
            SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            GetWindowRect(hwnd, &after);
            EXPECT_EQ(after.right - after.left, before.right - before.left) << "SC_RESTORE refused";
        }
        DestroyWindow(hwnd);
    }
    // What is allowed is done.
    const HWND hwnd = MakeTopLevel("allowed", WS_OVERLAPPEDWINDOW);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(hwnd));
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(hwnd));
    SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(hwnd));
}

TEST_F(WindowStateTest, PressingOnAnIconOpensItsSystemMenuOrDragsIt) {
    const HWND hwnd = MakeTopLevel();
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    const HMENU menu = GetSystemMenu(hwnd, FALSE);
    RECT icon;
    GetWindowRect(hwnd, &icon);
    const LPARAM at = MAKELPARAM(icon.left + 5, icon.top + 5);
    ASSERT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, at), HTCAPTION);

    Headless().ScriptMenuChoice(SC_CLOSE);
    SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, at);
    ASSERT_EQ(Headless().Menus().size(), 1u);
    EXPECT_EQ(Headless().Menus()[0].menu, menu);
    EXPECT_EQ(Log().Only(hwnd, {WM_INITMENU, WM_INITMENUPOPUP}), (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, hwnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) << "the choice is posted";
    EXPECT_EQ(msg.wParam, SC_CLOSE);

    // A greyed item cannot be chosen.
    EnableMenuItem(menu, SC_CLOSE, MF_GRAYED);
    Headless().ScriptMenuChoice(SC_CLOSE);
    SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, at);
    EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));

    // A drag moves the icon: a press that the move loop follows.
    Headless().ScriptDrag(POINT{400, 300});
    const int moves_before = Log().Count(hwnd, WM_MOVE);
    win16::user::PointerState held;
    held.left = true;
    win16::user::Ctx().mouse.Button(hwnd, POINT{icon.left + 5, icon.top + 5}, win16::user::MouseButton::kLeft, true, 1000, held);
    ASSERT_TRUE(PeekMessage(&msg, hwnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    DispatchMessage(&msg);
    EXPECT_EQ(Headless().Menus().size(), 2u) << "no menu for a drag";
    EXPECT_EQ(Log().Last(hwnd, WM_MOVE)->lParam, MAKELPARAM(400, 300));
    EXPECT_EQ(Log().Count(hwnd, WM_MOVE) - moves_before, 1) << "one move, at the end";
}

// Where no window manager sizes windows (the headless screen, a bare X
// server), USER does: a frame's corner or edge follows the pointer, no
// smaller than a window may be.
TEST_F(WindowStateTest, DraggingTheSizingFrameSizesTheWindowOnAnyScreen) {
    struct Case {
        POINT press;       // relative to the window's top left corner
        POINT moved_by;
        RECT expected;
    };
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const Case cases[] = {
        {{299, 199}, {50, 40}, {100, 100, 450, 340}},   // the bottom right corner
        {{0, 100}, {-30, 77}, {70, 100, 400, 300}},     // the left edge: only across
        {{150, 0}, {0, 500}, {100, 273, 400, 300}},     // the top edge, down past the smallest height
        {{150, frame + 5}, {0, 0}, {100, 100, 400, 300}},  // the caption: a click, no sizing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.x << "," << c.press.y);
        const HWND hwnd = MakeTopLevel();
        SetWindowPos(hwnd, 0, 100, 100, 300, 200, SWP_NOZORDER);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        const POINT at{100 + c.press.x, 100 + c.press.y};
        Headless().ScriptDrag(POINT{100 + c.moved_by.x, 100 + c.moved_by.y});
        win16::user::PointerState held;
        held.left = true;
        win16::user::Ctx().mouse.Button(hwnd, at, win16::user::MouseButton::kLeft, true, 1000, held);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
        DestroyWindow(hwnd);
    }
}

// サイズ変更 from the keyboard: the first arrow picks the edge, the arrows
// move it by 8 pixels, Enter keeps the size and Esc goes back to the old one.
TEST_F(WindowStateTest, TheKeyboardSizesTheWindowEdgeByEdge) {
    struct Case {
        std::vector<WPARAM> keys;
        RECT expected;
    };
    const Case cases[] = {
        {{VK_RIGHT, VK_RIGHT, VK_RETURN}, {100, 100, 416, 300}},
        {{VK_DOWN, VK_DOWN, VK_UP, VK_RETURN}, {100, 100, 400, 308}},
        {{VK_LEFT, VK_LEFT, VK_RETURN}, {84, 100, 400, 300}},
        {{VK_UP, VK_RETURN}, {100, 92, 400, 300}},
        {{VK_RIGHT, VK_RIGHT}, {100, 100, 400, 300}},  // Esc, which ends a sizing without a button held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        const HWND hwnd = MakeTopLevel();
        SetWindowPos(hwnd, 0, 100, 100, 300, 200, SWP_NOZORDER);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        for (WPARAM vk : c.keys) win16::user::PostInput(hwnd, WM_KEYDOWN, vk, 1, POINT{});
        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE, 0);
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);  // the Esc left over
        DestroyWindow(hwnd);
    }
}

// The caption's boxes act when the button comes up over them: maximize,
// maximize again restores, a press that slides off does nothing, minimize.
TEST_F(WindowStateTest, TheCaptionsBoxesMinimizeMaximizeAndRestore) {
    const HWND hwnd = MakeTopLevel();
    SetWindowPos(hwnd, 0, 100, 100, 300, 200, SWP_NOZORDER);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    const int frame = GetSystemMetrics(SM_CXFRAME), box = GetSystemMetrics(SM_CXSIZE);
    const int y = 100 + frame + 5;
    const POINT maximize{400 - frame - box / 2, y}, minimize{400 - frame - box - box / 2, y};
    const auto hit = [hwnd](POINT p) { return SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)); };
    EXPECT_EQ(hit(maximize), HTMAXBUTTON);
    EXPECT_EQ(hit(minimize), HTMINBUTTON);
    EXPECT_EQ(hit(POINT{400 - frame - 2 * box - 4, y}), HTCAPTION);
    uint32_t time = 1000;
    const auto press = [&](POINT at) {
        win16::user::PointerState held;
        held.left = true;
        win16::user::Ctx().mouse.Button(hwnd, at, win16::user::MouseButton::kLeft, true, time += 1000, held);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    };
    press(maximize);
    EXPECT_TRUE(IsZoomed(hwnd));
    RECT r;
    GetWindowRect(hwnd, &r);
    press(POINT{r.right - frame - box / 2, frame + 5 + r.top});
    EXPECT_FALSE(IsZoomed(hwnd));
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 100) << "restored where it was";
    Headless().ScriptDrag(POINT{r.left - 200, r.top});  // the pointer slides 200 pixels to the left
    press(minimize);
    EXPECT_FALSE(IsIconic(hwnd)) << "released off the box";
    press(minimize);
    EXPECT_TRUE(IsIconic(hwnd));
}

TEST_F(WindowStateTest, DraggingTheCaptionMovesTheWindowOnAnyScreen) {
    const HWND hwnd = MakeTopLevel();
    SetWindowPos(hwnd, 0, 100, 100, 300, 200, SWP_NOZORDER);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    const POINT on_caption{250, 100 + GetSystemMetrics(SM_CYFRAME) + 5};
    ASSERT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(on_caption.x, on_caption.y)), HTCAPTION);
    for (const bool dragged : {true, false}) {
        SCOPED_TRACE(dragged ? "dragged" : "clicked");
        if (dragged) Headless().ScriptDrag(POINT{320, 240});
        win16::user::PointerState held;
        held.left = true;
        win16::user::Ctx().mouse.Button(hwnd, on_caption, win16::user::MouseButton::kLeft, true, dragged ? 1000 : 9000, held);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ(r.left, 320);
        EXPECT_EQ(r.top, 240);
        EXPECT_EQ(r.right - r.left, 300) << "a move keeps the size";
    }
    EXPECT_TRUE(Headless().Menus().empty()) << "a click on a caption opens no menu";
}

TEST_F(WindowStateTest, ASizingFrameTellsItsEdgesAndCorners) {
    const HWND hwnd = MakeTopLevel();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetWindowPos(hwnd, 0, 100, 100, 300, 200, SWP_NOZORDER);
    RECT r;
    GetWindowRect(hwnd, &r);
    const int corner = GetSystemMetrics(SM_CXSIZE);
    const int mid_x = (r.left + r.right) / 2, mid_y = (r.top + r.bottom) / 2;
    struct Hit {
        int x, y;
        LRESULT expected;
    };
    const Hit hits[] = {
        {r.left, mid_y, HTLEFT},
        {r.right - 1, mid_y, HTRIGHT},
        {mid_x, r.top, HTTOP},
        {mid_x, r.bottom - 1, HTBOTTOM},
        {r.left, r.top, HTTOPLEFT},
        {r.right - 1, r.bottom - 1, HTBOTTOMRIGHT},
        // Along an edge, the corner reaches as far as a caption button is wide.
        {r.left + corner - 1, r.bottom - 1, HTBOTTOMLEFT},
        {r.left + corner, r.bottom - 1, HTBOTTOM},
        {r.right - 1, r.top + corner - 1, HTTOPRIGHT},
        {r.right - 1, r.top + corner, HTRIGHT},
        {mid_x, r.top + 10, HTCAPTION},
        {mid_x, mid_y, HTCLIENT},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(testing::Message() << h.x - r.left << "," << h.y - r.top);
        EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(h.x, h.y)), h.expected);
    }

    // A dialog's frame does not size, nor does a maximized window's.
    const HWND dialog = MakeTopLevel("Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    ShowWindow(dialog, SW_SHOWNORMAL);
    GetWindowRect(dialog, &r);
    EXPECT_EQ(SendMessage(dialog, WM_NCHITTEST, 0, MAKELPARAM(r.left, (r.top + r.bottom) / 2)), HTBORDER);
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, (r.top + r.bottom) / 2)), HTBORDER);
}

}  // namespace
}  // namespace user_test
