// From a keystroke in the alarm dialog's hour field to its echo on the
// screen. The clock runs once and opens the dialog for alarm 1 (whose hour
// field has the focus); its "00" is deleted, then each run types "1" or
// takes it back with BackSpace and times, from just before the key is sent,
// until the field's pixels show the new text. What the field shows for each
// text is learnt first, over a second, as the caret blinks.
//   key_echo RUNS WINMSG PROGRAM [ARGUMENTS...]
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clock_windows.h"
#include "x_watch.h"

namespace {

constexpr const char* kAlarm1Command = "2144";
// The template's size and the hour field's place, in dialog units.
constexpr int kDialogUnitsWide = 268, kDialogUnitsHigh = 142;
constexpr int kFieldX = 48, kFieldY = 12, kFieldWide = 12, kFieldHigh = 12;

struct Field {
    Window window = None;
    int x = 0, y = 0, width = 0, height = 0;
};

Field HourFieldOf(Display* dpy, Window dialog) {
    XWindowAttributes a{};
    XGetWindowAttributes(dpy, dialog, &a);
    return Field{dialog, kFieldX * a.width / kDialogUnitsWide, kFieldY * a.height / kDialogUnitsHigh,
                 kFieldWide * a.width / kDialogUnitsWide, kFieldHigh * a.height / kDialogUnitsHigh};
}

std::optional<uint64_t> Look(Display* dpy, const Field& f) { return e2e::PictureOf(dpy, f.window, f.x, f.y, f.width, f.height); }

// A key pressed and released in the window, as the server would send it.
void SendKey(Display* dpy, Window window, KeySym key) {
    XEvent event{};
    XKeyEvent& k = event.xkey;
    k.display = dpy;
    k.window = window;
    k.root = DefaultRootWindow(dpy);
    k.time = CurrentTime;
    k.same_screen = True;
    k.keycode = XKeysymToKeycode(dpy, key);
    for (const int type : {KeyPress, KeyRelease}) {
        k.type = type;
        XSendEvent(dpy, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(dpy);
}

// Every picture of the field over a second: the text with the caret on and off.
std::set<uint64_t> LearnLooks(Display* dpy, const Field& f) {
    std::set<uint64_t> looks;
    const auto until = e2e::Clock::now() + std::chrono::milliseconds(1200);
    while (e2e::Clock::now() < until) {
        if (const auto look = Look(dpy, f)) looks.insert(*look);
        usleep(5000);
    }
    return looks;
}

// Milliseconds from the key to a look of the new text; negative after a second.
double TimeEcho(Display* dpy, const Field& f, KeySym key, const std::set<uint64_t>& expected) {
    const auto start = e2e::Clock::now();
    SendKey(dpy, f.window, key);
    while (e2e::MsSince(start) < 1000) {
        const auto look = Look(dpy, f);
        if (look && expected.count(*look) != 0) return e2e::MsSince(start);
        usleep(50);
    }
    return -1;
}

std::optional<Window> OpenAlarmDialog(e2e::Connection& x, pid_t clock, const std::string& winmsg) {
    e2e::Child post({winmsg, "post", e2e::kClockClass, "WM_SYSCOMMAND", kAlarm1Command});
    const auto deadline = e2e::Clock::now() + std::chrono::seconds(5);
    const Window dialog = e2e::NextWindowOf(x, clock, e2e::kDialogClass, deadline);
    if (dialog == None || e2e::SettledAt(x.Dpy(), dialog, e2e::Clock::now(), std::chrono::milliseconds(300), deadline) < 0)
        return std::nullopt;
    return dialog;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS WINMSG PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    e2e::Connection x;
    if (!x) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    e2e::Child clock(std::vector<std::string>(argv + 3, argv + argc));
    if (e2e::NextWindowOf(x, clock.Pid(), e2e::kClockClass, e2e::Clock::now() + std::chrono::seconds(10)) == None) {
        std::fprintf(stderr, "the clock's icon did not come\n");
        return 1;
    }
    sleep(1);  // the start-up over
    const std::optional<Window> dialog = OpenAlarmDialog(x, clock.Pid(), argv[2]);
    if (!dialog) {
        std::fprintf(stderr, "the alarm dialog did not come\n");
        return 1;
    }
    Display* dpy = x.Dpy();
    const Field field = HourFieldOf(dpy, *dialog);
    SendKey(dpy, *dialog, XK_Delete);  // the caret is before "00"
    SendKey(dpy, *dialog, XK_Delete);
    usleep(100000);
    const std::set<uint64_t> empty = LearnLooks(dpy, field);
    SendKey(dpy, *dialog, XK_1);
    usleep(100000);
    const std::set<uint64_t> one = LearnLooks(dpy, field);
    for (const uint64_t look : one) {
        if (empty.count(look) != 0) {
            std::fprintf(stderr, "the field looks the same with and without the typed 1\n");
            return 1;
        }
    }
    std::vector<double> echoes;
    for (int run = 0; run < std::atoi(argv[1]); ++run) {
        const bool typing = run % 2 == 1;  // the field holds "1" before the first run
        const double ms = TimeEcho(dpy, field, typing ? XK_1 : XK_BackSpace, typing ? one : empty);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: no echo within a second\n", run);
            return 1;
        }
        echoes.push_back(ms);
        usleep(20000);
    }
    e2e::PrintFigures("keystroke in the hour field to its echo", echoes);
    x.RequestClose(*dialog);
    return 0;
}
