// What an X key stands for in Windows' terms.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "backend/x11/keyboard_map.h"

namespace {

TEST(KeyboardMapTest, KeysAndTheirMessageBits) {
    EXPECT_EQ(win16::x11::VirtualKeyOf(XK_a), 'A');
    EXPECT_EQ(win16::x11::VirtualKeyOf(XK_Z), 'Z');
    EXPECT_EQ(win16::x11::VirtualKeyOf(XK_7), '7');
    EXPECT_EQ(win16::x11::VirtualKeyOf(XK_Return), VK_RETURN);
    EXPECT_EQ(win16::x11::VirtualKeyOf(XK_F10), VK_F10);
    EXPECT_EQ(win16::x11::VirtualKeyOf(XK_KP_3), VK_NUMPAD0 + 3);
    EXPECT_EQ(win16::x11::VirtualKeyOf(XK_Left), VK_LEFT);
    EXPECT_EQ(win16::x11::VirtualKeyOf(XK_Hiragana), 0) << "no key of Windows 3.1";
    EXPECT_TRUE(win16::x11::IsExtendedKey(XK_Delete));
    EXPECT_FALSE(win16::x11::IsExtendedKey(XK_KP_Delete));

    win16::x11::KeyStroke stroke;
    stroke.keycode = 38;  // 'A' on a PC keyboard: scan code 30
    EXPECT_EQ(win16::x11::KeyLParam(stroke), 0x001E0001);
    stroke.alt = true;
    stroke.was_down = true;
    EXPECT_EQ(win16::x11::KeyLParam(stroke), 0x601E0001);
    stroke = {};
    stroke.keycode = 113;
    stroke.extended = true;
    stroke.release = true;
    EXPECT_EQ(static_cast<DWORD>(win16::x11::KeyLParam(stroke)), 0xC1690001u);
}

}  // namespace
