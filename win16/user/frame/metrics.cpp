/*
 * Answers system metrics and works out where windows and their client areas lie. A window's
 * rectangle is kept in its parent's client coordinates, or in screen coordinates for a top-level
 * window. InsetsFor is the base: ClientAreaInWindow takes the insets off the window's size,
 * ClientOrigin adds the window's place, and ParentOriginOnScreen sums those origins up the chain
 * of parents. Changing a frame size here therefore moves client areas and child windows alike.
 */
#include "user/frame/metrics.h"

#include <algorithm>

#include "user/windows/context.h"

namespace win16::user {
namespace {

// A VGA screen under Japanese Windows 3.1.
constexpr int kBorder = 1;
constexpr int kDialogFrame = 4;
constexpr int kThickFrame = 4;
// This includes one border line, which InsetsFor takes off again.
constexpr int kCaption = 20;
constexpr int kMenuBar = 18;
constexpr int kScrollBar = 17;

}  // namespace

int SystemMetric(int index) {
    const ScreenSize screen = Screen().Screen();
    switch (index) {
        case SM_CXSCREEN: return screen.cx;
        case SM_CYSCREEN: return screen.cy;
        case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVTHUMB: case SM_CXHTHUMB:
        case SM_CYVSCROLL: case SM_CXHSCROLL: return kScrollBar;
        case SM_CYCAPTION: return kCaption;
        case SM_CXBORDER: case SM_CYBORDER: return kBorder;
        case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kDialogFrame;
        case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
        case SM_CYMENU: return kMenuBar;
        case SM_CXFULLSCREEN: return screen.cx;
        // The client height of a captioned window that fills the screen: 480 rows leave 460.
        case SM_CYFULLSCREEN: return screen.cy - kCaption;
        case SM_MOUSEPRESENT: return 1;
        case SM_CXMIN: case SM_CXMINTRACK: return 100;
        case SM_CYMIN: case SM_CYMINTRACK: return 27;
        case SM_CXSIZE: case SM_CYSIZE: return 18;
        case SM_CXFRAME: case SM_CYFRAME: return kThickFrame;
        case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
        case SM_CXICONSPACING: case SM_CYICONSPACING: return kIconSpacing;
        case SM_DBCSENABLED: return 1;
        default: return 0;
    }
}

// The thick frame wins over the dialog frame, and that over the plain border. A window with a
// thick frame, caption and menu gets a top inset of 4 + 19 + 19 = 42 and 4 on the other sides; a
// vertical scroll bar makes the right side 21.
FrameInsets InsetsFor(DWORD style, DWORD ex_style, bool has_menu) {
    int frame = 0;
    if (style & WS_THICKFRAME) {
        frame = kThickFrame;
    } else if ((ex_style & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) {
        frame = kDialogFrame;
    } else if (style & WS_BORDER) {
        frame = kBorder;
    }
    FrameInsets insets{frame, frame, frame, frame};
    // The caption's and the menu bar's lower lines are the border itself.
    if ((style & WS_CAPTION) == WS_CAPTION) insets.top += kCaption - kBorder;
    // ClientAreaInWindow derives has_menu from a field that is an id or a menu, so a child with a
    // nonzero id must be kept from getting a menu bar.
    if (has_menu && !(style & WS_CHILD)) insets.top += kMenuBar + kBorder;
    if (style & WS_VSCROLL) insets.right += kScrollBar;
    if (style & WS_HSCROLL) insets.bottom += kScrollBar;
    return insets;
}

RECT ClientAreaInWindow(const Window& window) {
    const int width = window.rect.right - window.rect.left;
    const int height = window.rect.bottom - window.rect.top;
    if (window.Minimized()) return RECT{0, 0, width, height};
    const FrameInsets in = InsetsFor(window.style, window.ex_style, window.id_or_menu != 0);
    RECT client{in.left, in.top, width - in.right, height - in.bottom};
    // A window smaller than its frame gets an empty client area, not one with negative width or
    // height.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

POINT ClientOrigin(const Window& window) {
    const RECT client = ClientAreaInWindow(window);
    return POINT{window.rect.left + client.left, window.rect.top + client.top};
}

// Climbs until it meets a top-level window or a parent that no longer exists, which count as the
// screen's origin. Under a top-level window at 100, 50 with a thick frame and a caption, a child's
// coordinates start at 104, 73.
POINT ParentOriginOnScreen(const Window& window) {
    if (!window.IsChild()) return POINT{0, 0};
    const Window* parent = FindWindowObject(window.parent);
    if (parent == nullptr) return POINT{0, 0};
    const POINT above = ParentOriginOnScreen(*parent);
    const POINT origin = ClientOrigin(*parent);
    return POINT{above.x + origin.x, above.y + origin.y};
}

RECT WindowRectOnScreen(const Window& window) {
    const POINT origin = ParentOriginOnScreen(window);
    return RECT{window.rect.left + origin.x, window.rect.top + origin.y, window.rect.right + origin.x,
                window.rect.bottom + origin.y};
}

POINT ContainerSize(const Window& window) {
    if (window.IsChild()) {
        // A child whose parent is gone falls through to the size of the screen.
        if (const Window* parent = FindWindowObject(window.parent)) {
            const RECT client = ClientAreaInWindow(*parent);
            return POINT{client.right - client.left, client.bottom - client.top};
        }
    }
    const ScreenSize screen = Screen().Screen();
    return POINT{screen.cx, screen.cy};
}

}  // namespace win16::user
