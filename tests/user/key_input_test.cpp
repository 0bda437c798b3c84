// Keys as a backend reports them: which window gets which key message.
#include "user/input.h"
#include "user_fixture.h"

namespace user_test {
namespace {

class KeyInputTest : public UserTest {
protected:
    // The key message that reached a window, taken from the queue.
    static std::optional<MSG> KeyMessage() {
        MSG msg;
        if (!PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) return std::nullopt;
        return msg;
    }
};

TEST_F(KeyInputTest, KeysGoToTheFocusOrAsSystemKeysToTheActiveWindow) {
    const HWND top = MakeTopLevel();
    ShowWindow(top, SW_SHOWNORMAL);
    const HWND child = MakeChild(top, 7);
    SetFocus(child);
    const struct {
        WPARAM vk;
        bool alt;
        bool press;
        UINT message;
    } cases[] = {
        {'A', false, true, WM_KEYDOWN},
        {'A', false, false, WM_KEYUP},
        {'A', true, true, WM_SYSKEYDOWN},
        {VK_F10, false, true, WM_SYSKEYDOWN},
        {VK_MENU, false, false, WM_SYSKEYUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.vk << (c.alt ? " with Alt" : "") << (c.press ? " down" : " up"));
        win16::user::KeyInput(0, c.vk, 0x001E0001, c.press, c.alt);
        const std::optional<MSG> got = KeyMessage();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->hwnd, child);
        EXPECT_EQ(got->message, c.message);
        EXPECT_EQ(got->wParam, c.vk);
        EXPECT_EQ(got->lParam, 0x001E0001);
    }

    // An icon activated has no focus: its keys come to it as system keys.
    const HWND icon = MakeTopLevel("icon");
    ShowWindow(icon, SW_SHOWMINNOACTIVE);
    SetActiveWindow(icon);
    EXPECT_EQ(GetFocus(), 0) << "an active icon has no focus";
    win16::user::KeyInput(0, VK_SPACE, 1, true, false);
    std::optional<MSG> got = KeyMessage();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->hwnd, icon);
    EXPECT_EQ(got->message, static_cast<UINT>(WM_SYSKEYDOWN));

    // A disabled window gets none.
    EnableWindow(icon, FALSE);
    win16::user::KeyInput(icon, 'A', 1, true, false);
    EXPECT_FALSE(KeyMessage().has_value());
}

}  // namespace
}  // namespace user_test
