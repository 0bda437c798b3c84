#include "backend/x11/keyboard_map.h"

#include <X11/keysym.h>

namespace win16::x11 {
namespace {

struct SymbolKey {
    KeySym symbol;
    WPARAM vk;
};

// The OEM keys carry the codes of the US layout.
constexpr SymbolKey kKeys[] = {
    {XK_BackSpace, VK_BACK},   {XK_Tab, VK_TAB},          {XK_ISO_Left_Tab, VK_TAB},  {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},  {XK_Escape, VK_ESCAPE},    {XK_space, VK_SPACE},       {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},        {XK_End, VK_END},          {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},            {XK_Right, VK_RIGHT},      {XK_Down, VK_DOWN},         {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},    {XK_Help, VK_HELP},        {XK_Pause, VK_PAUSE},       {XK_Print, VK_SNAPSHOT},
    {XK_Shift_L, VK_SHIFT},    {XK_Shift_R, VK_SHIFT},    {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},       {XK_Alt_R, VK_MENU},       {XK_Meta_L, VK_MENU},       {XK_Meta_R, VK_MENU},
    {XK_Caps_Lock, VK_CAPITAL}, {XK_Num_Lock, VK_NUMLOCK}, {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE}, {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Home, VK_HOME},     {XK_KP_End, VK_END},       {XK_KP_Left, VK_LEFT},      {XK_KP_Right, VK_RIGHT},
    {XK_KP_Up, VK_UP},         {XK_KP_Down, VK_DOWN},     {XK_KP_Prior, VK_PRIOR},    {XK_KP_Next, VK_NEXT},
    {XK_KP_Insert, VK_INSERT}, {XK_KP_Delete, VK_DELETE},  {XK_Menu, VK_APPS},
    {XK_semicolon, 0xBA},      {XK_equal, 0xBB},          {XK_comma, 0xBC},           {XK_minus, 0xBD},
    {XK_period, 0xBE},         {XK_slash, 0xBF},          {XK_grave, 0xC0},           {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC},      {XK_bracketright, 0xDD},   {XK_apostrophe, 0xDE},
};

}  // namespace

WPARAM VirtualKeyOf(KeySym s) {
    if (s >= XK_a && s <= XK_z) return static_cast<WPARAM>('A' + (s - XK_a));
    if (s >= XK_A && s <= XK_Z) return static_cast<WPARAM>('A' + (s - XK_A));
    if (s >= XK_0 && s <= XK_9) return static_cast<WPARAM>('0' + (s - XK_0));
    if (s >= XK_KP_0 && s <= XK_KP_9) return static_cast<WPARAM>(VK_NUMPAD0 + (s - XK_KP_0));
    if (s >= XK_F1 && s <= XK_F12) return static_cast<WPARAM>(VK_F1 + (s - XK_F1));
    for (const SymbolKey& key : kKeys) {
        if (key.symbol == s) return key.vk;
    }
    return 0;
}

bool IsExtendedKey(KeySym s) {
    switch (s) {
        case XK_Prior: case XK_Next: case XK_End: case XK_Home: case XK_Left: case XK_Up: case XK_Right:
        case XK_Down: case XK_Insert: case XK_Delete: case XK_Control_R: case XK_Alt_R: case XK_KP_Enter:
        case XK_KP_Divide:
            return true;
        default:
            return false;
    }
}

LPARAM KeyLParam(const KeyStroke& k) {
    DWORD value = 1;
    value |= static_cast<DWORD>((k.keycode >= 8 ? k.keycode - 8 : 0) & 0xFF) << 16;
    if (k.extended) value |= 1UL << 24;
    if (k.alt) value |= 1UL << 29;
    if (k.was_down || k.release) value |= 1UL << 30;
    if (k.release) value |= 1UL << 31;
    return static_cast<LPARAM>(value);
}

}  // namespace win16::x11
