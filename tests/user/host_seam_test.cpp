// What USER tells a host of its windows, and what it decides when the host
// reports on them: the window manager's activation and its moves.
#include <optional>

#include "user/input.h"
#include "user/windows/context.h"
#include "user/windows/window_look.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using win16::user::LookOf;
using win16::user::WindowKind;

class HostSeamTest : public UserTest {};

TEST_F(HostSeamTest, EachWindowIsToldAsTheKindItIsToTheHost) {
    const HWND framed = MakeTopLevel("Framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND bare = MakeTopLevel("Bare", WS_POPUP | WS_BORDER);
    const HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, kClass, "Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 80,
                                       60, framed, 0, win16::kAppInstance, nullptr);
    const HWND child = MakeChild(framed, 1);
    struct Case {
        HWND hwnd;
        WindowKind kind;
        bool popup, caption, system_menu, sizing_frame;
    } cases[] = {
        {framed, WindowKind::kWindow, false, true, true, true},
        {bare, WindowKind::kWindow, true, false, false, false},
        {dialog, WindowKind::kDialog, true, true, true, false},
        {child, WindowKind::kUnhosted, false, false, false, false},
        {win16::user::Ctx().desktop, WindowKind::kUnhosted, false, false, false, false},
    };
    for (const Case& c : cases) {
        const win16::user::WindowLook look = LookOf(c.hwnd);
        EXPECT_EQ(look.kind, c.kind) << c.hwnd;
        EXPECT_EQ(look.popup, c.popup) << c.hwnd;
        EXPECT_EQ(look.frame.caption, c.caption) << c.hwnd;
        EXPECT_EQ(look.frame.system_menu, c.system_menu) << c.hwnd;
        EXPECT_EQ(look.frame.sizing_frame, c.sizing_frame) << c.hwnd;
    }
    const win16::user::WindowLook shown = LookOf(framed);
    EXPECT_EQ(shown.title, "Framed");
    EXPECT_EQ(shown.class_name, kClass);
    EXPECT_EQ(shown.rect.left, 100);
    EXPECT_EQ(shown.rect.right, 300);
    ASSERT_NE(shown.pixels, nullptr) << "a shown window comes with its pixels";
    EXPECT_EQ(shown.pixels->Width(), 200);
    EXPECT_EQ(LookOf(bare).pixels, nullptr) << "a hidden one has none to show";
    EXPECT_EQ(LookOf(dialog).owner, framed);
    EXPECT_FALSE(LookOf(dialog).modal);
    EnableWindow(framed, FALSE);
    EXPECT_TRUE(LookOf(dialog).modal) << "its owner is disabled while it is up";
}

// The host finds an icon's title by its owner, as the title follows the
// icon on the desktop.
TEST_F(HostSeamTest, AnIconAndItsTitleAreToldApartAndTheTitleIsOwnedByTheIcon) {
    const HWND hwnd = MakeTopLevel("Clock", WS_OVERLAPPEDWINDOW);
    ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(LookOf(hwnd).kind, WindowKind::kIcon);
    const HWND title = win16::user::FindWindowObject(hwnd)->icon_title;
    ASSERT_NE(title, 0);
    const win16::user::WindowLook look = LookOf(title);
    EXPECT_EQ(look.kind, WindowKind::kIconTitle);
    EXPECT_EQ(look.owner, hwnd);
    EXPECT_TRUE(look.visible);
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_EQ(LookOf(hwnd).kind, WindowKind::kWindow);
    EXPECT_FALSE(LookOf(title).visible);
}

TEST_F(HostSeamTest, TheHostsActivationActivatesOrBringsTheModalDialogForward) {
    const HWND first = MakeTopLevel("First", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND second = MakeTopLevel("Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    win16::user::ActivatedByHost(first);
    EXPECT_EQ(GetActiveWindow(), first);

    // A box without an owner disables every window of the task, as
    // MessageBox(0, ...) does.
    const HWND box = CreateWindow("#32770", "Box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 80, 60, 0, 0, win16::kAppInstance,
                                  nullptr);
    EnableWindow(first, FALSE);
    EnableWindow(second, FALSE);
    win16::user::ActivatedByHost(first);
    EXPECT_EQ(GetActiveWindow(), box) << "a disabled window brings the box forward";
}

TEST_F(HostSeamTest, AWindowTheHostPlacedMovesThereAndSizesOnlyWhenToldWithoutActivating) {
    const HWND moved = MakeTopLevel("Moved", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND active = MakeTopLevel("Active", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetActiveWindow(active);
    RECT r{};
    win16::user::PlacedByHost(moved, POINT{10, 20}, std::nullopt);
    GetWindowRect(moved, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 200) << "no size told, the size stays";
    win16::user::PlacedByHost(moved, POINT{30, 40}, SIZE{120, 90});
    GetWindowRect(moved, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, 90);
    EXPECT_EQ(GetActiveWindow(), active);
}

}  // namespace
}  // namespace user_test
