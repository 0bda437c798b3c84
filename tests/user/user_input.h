// Acting as the user on a program that a ProgramRunner runs: keys pressed
// where the focus is, clicks as a backend reports them, and a look at the
// pixels a window drew.
#pragma once

#include <optional>

#include "gdi/surface.h"
#include "testing/program_runner.h"
#include "user/windows/context.h"
#include "user/input.h"

namespace user_test {

inline void PressKey(win16::testing::ProgramRunner& runner, WPARAM vk) {
    runner.Call([vk] {
        win16::user::PostInput(GetFocus(), WM_KEYDOWN, vk, 1, POINT{});
        win16::user::PostInput(GetFocus(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001), POINT{});
    });
    runner.RunUntilIdle();
}

// A press at `time` and, unless `release_at` says elsewhere, the release
// 20 ms later at the same point, over the top-level window `top`.
inline void ClickAt(win16::testing::ProgramRunner& runner, HWND top, POINT at, uint32_t time,
                    std::optional<POINT> release_at = std::nullopt) {
    win16::user::PointerState held;
    held.left = true;
    runner.Call([&] {
        win16::user::MouseRouter& mouse = win16::user::Ctx().mouse;
        mouse.Button(top, at, win16::user::MouseButton::kLeft, true, time, held);
        mouse.Button(top, release_at.value_or(at), win16::user::MouseButton::kLeft, false, time + 20, {});
    });
    runner.RunUntilIdle();
}

inline POINT MiddleOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Whether any pixel of `r` has `colour`.
inline bool Holds(const win16::gdi::Surface& s, const RECT& r, uint32_t colour) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (s.At(x, y) == colour) return true;
    return false;
}

}  // namespace user_test
