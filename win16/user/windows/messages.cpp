// The message functions and timers.
#include "kernel/time_source.h"
#include "win16/kernel.h"
#include "user/windows/context.h"
#include "user/event_loop.h"
#include "user/windows/guarded_call.h"
#include "user/message_loop.h"
#include "user/frame/paint.h"
#include "user/windows/remote_windows.h"

namespace win16::user {
namespace {

bool AcceptsWindow(const MessageFilter& filter, HWND hwnd) {
    return filter.hwnd == 0 || hwnd == filter.hwnd || IsChild(filter.hwnd, hwnd);
}

// Parents before children, the topmost first.
HWND FindWindowToPaint(const std::vector<HWND>& windows, const MessageFilter& filter) {
    for (HWND hwnd : windows) {
        const Window* w = FindWindowObject(hwnd);
        // A hidden window hides its children, so the whole branch is skipped.
        if (w == nullptr || !w->Visible()) continue;
        if (NeedsPaint(hwnd) && AcceptsWindow(filter, hwnd)) return hwnd;
        // An icon shows none of its children: they paint once it opens.
        if (w->Minimized()) continue;
        if (const HWND child = FindWindowToPaint(w->children, filter)) return child;
    }
    return 0;
}

// Time and cursor are those of this call: the moment of posting for a posted message, the moment
// of asking for a quit, paint or timer message. The cut to DWORD makes the time wrap after about
// 49.7 days.
MSG Stamped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT cursor = Ctx().input.cursor;
    return MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(Time().MonotonicMs()), cursor};
}

// The order of the checks is the priority: posted messages, then quit, then paint, then timers. A
// later kind is reached only when the earlier ones have nothing that passes the filter, so a
// steady stream of posts holds back painting and timers.
std::optional<MSG> Generate(const MessageFilter& filter, bool remove) {
    UserContext& ctx = Ctx();
    auto accepts = [&](HWND hwnd) { return AcceptsWindow(filter, hwnd); };
    if (auto posted = ctx.queue.TakePosted(filter, accepts, remove)) return posted;
    if (const auto code = ctx.queue.QuitCode(); code && filter.AcceptsMessage(WM_QUIT)) {
        // A peek that does not remove leaves the request standing, so the next call finds WM_QUIT
        // again.
        if (remove) ctx.queue.ClearQuit();
        return Stamped(0, WM_QUIT, static_cast<WPARAM>(*code), 0);
    }
    if (filter.AcceptsMessage(WM_PAINT) && ctx.windows.AnyToPaint()) {
        // Nothing is taken off here, even when remove is set: WM_PAINT comes again for as long as
        // NeedsPaint holds for the window.
        if (const HWND hwnd = FindWindowToPaint(ctx.windows.TopLevel(), filter)) return Stamped(hwnd, WM_PAINT, 0, 0);
    }
    if (filter.AcceptsMessage(WM_TIMER)) {
        if (auto timer = ctx.timers.TakeDue(Time().MonotonicMs(), accepts, remove)) {
            // The callback travels in lParam, where DispatchMessage looks for it; 0 there means
            // the window procedure gets the message.
            return Stamped(timer->hwnd, WM_TIMER, static_cast<WPARAM>(timer->id), reinterpret_cast<LPARAM>(timer->proc));
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<MSG> NextMessage(const MessageFilter& filter, bool remove) {
    std::optional<MSG> message = Generate(filter, remove);
    // GetMessageTime and GetMessagePos speak of the last message taken, so a mere peek must not
    // change them.
    if (message && remove) {
        InputState& input = Ctx().input;
        input.message_time = static_cast<LONG>(message->time);
        input.message_pos = static_cast<DWORD>(MAKELONG(message->pt.x, message->pt.y));
    }
    return message;
}

void WaitForWork(const MessageFilter& filter) {
    std::optional<uint64_t> deadline;
    // Only timers the filter lets through set a deadline. Waking for any other would find no
    // message, and GetMessage would loop without sleeping while that timer stayed due.
    if (filter.AcceptsMessage(WM_TIMER)) {
        deadline = Ctx().timers.NextDue([&](HWND hwnd) { return AcceptsWindow(filter, hwnd); });
    }
    Events().Wait(deadline);
}

}  // namespace win16::user

using namespace win16::user;

BOOL GetMessage(LPMSG lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax) {
    const MessageFilter filter{hwnd, uMsgFilterMin, uMsgFilterMax};
    for (;;) {
        if (std::optional<MSG> message = NextMessage(filter, true)) {
            if (lpmsg != nullptr) *lpmsg = *message;
            // Only WM_QUIT gives FALSE, which ends the usual message loop.
            return message->message != WM_QUIT;
        }
        WaitForWork(filter);
    }
}

BOOL PeekMessage(LPMSG lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast, UINT fuRemove) {
    const MessageFilter filter{hwnd, uFilterFirst, uFilterLast};
    // Without PM_REMOVE a posted message keeps its place, and the next call finds it again.
    const bool remove = (fuRemove & PM_REMOVE) != 0;
    std::optional<MSG> message = NextMessage(filter, remove);
    // Input that has arrived but not been read counts as there.
    if (!message && Events().DispatchReady()) message = NextMessage(filter, remove);
    if (!message) return FALSE;
    if (lpmsg != nullptr) *lpmsg = *message;
    return TRUE;
}

void WaitMessage(void) {
    // Looks without removing, so the message that ends the wait is still there for the program to
    // fetch.
    const MessageFilter all{};
    while (!NextMessage(all, false)) WaitForWork(all);
}

LRESULT DispatchMessage(const MSG* lpmsg) {
    if (lpmsg == nullptr) return 0;
    if (lpmsg->message == WM_TIMER && lpmsg->lParam != 0) {
        // Only a live timer's own callback is called: lParam may come from
        // anyone who posts a WM_TIMER.
        const auto proc = reinterpret_cast<TIMERPROC>(lpmsg->lParam);
        if (!Ctx().timers.HasCallback(lpmsg->hwnd, lpmsg->wParam, proc)) return 0;
        return GuardedCall(lpmsg->hwnd, WM_TIMER, [&] {
            proc(lpmsg->hwnd, WM_TIMER, lpmsg->wParam, GetTickCount());
            // A timer callback returns no value, so the result is a plain 0.
            return LRESULT{0};
        });
    }
    const Window* w = FindWindowObject(lpmsg->hwnd);
    if (w == nullptr) return 0;
    // Copied out before the call, since the procedure may destroy its window and w must not be
    // read after that.
    const WNDPROC proc = w->proc;
    return GuardedCall(lpmsg->hwnd, lpmsg->message, [&] {
        // Only a dispatched WM_PAINT goes through DeliverPaint; SendMessage hands one straight to
        // the procedure.
        if (lpmsg->message == WM_PAINT) return DeliverPaint(lpmsg->hwnd, proc, lpmsg->wParam, lpmsg->lParam);
        return proc(lpmsg->hwnd, lpmsg->message, lpmsg->wParam, lpmsg->lParam);
    });
}

LRESULT SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // Works on a copy, because the procedures called in the loop may create or destroy
        // top-level windows.
        const std::vector<HWND> snapshot = Ctx().windows.TopLevel();
        for (HWND top : snapshot) SendMessage(top, uMsg, wParam, lParam);
        return 0;
    }
    const Window* w = FindWindowObject(hwnd);
    if (w == nullptr) {
        // A handle that is no window here may belong to a remote one; if no remote claims it, the
        // result is 0.
        RemoteWindows* remote = RemoteFor(hwnd);
        return remote != nullptr ? remote->Send(hwnd, uMsg, wParam, lParam) : 0;
    }
    const WNDPROC proc = w->proc;
    // Runs the procedure at once, past the queue. If it throws a std::exception, the failure is
    // reported and the sender gets 0.
    return GuardedCall(hwnd, uMsg, [&] { return proc(hwnd, uMsg, wParam, lParam); });
}

BOOL PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    UserContext& ctx = Ctx();
    if (hwnd == HWND_BROADCAST) {
        BOOL all = TRUE;
        // One failed post does not stop the others, but it turns the result to FALSE. Posting to
        // these windows runs no procedure, so no copy of the list is needed.
        for (HWND top : ctx.windows.TopLevel()) all &= PostMessage(top, uMsg, wParam, lParam);
        return all;
    }
    if (hwnd != 0 && FindWindowObject(hwnd) == nullptr) {
        RemoteWindows* remote = RemoteFor(hwnd);
        return remote != nullptr ? remote->Post(hwnd, uMsg, wParam, lParam) : FALSE;
    }
    // Window 0 is allowed and queues a message that belongs to no window. FALSE means the queue is
    // full.
    return ctx.queue.Post(Stamped(hwnd, uMsg, wParam, lParam)) ? TRUE : FALSE;
}

BOOL PostAppMessage(HTASK htask, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Only the calling task itself can be reached. The message carries window 0, so the program
    // has to pick it out in its own loop.
    if (htask == 0 || htask != GetCurrentTask()) return FALSE;
    return Ctx().queue.Post(Stamped(0, uMsg, wParam, lParam)) ? TRUE : FALSE;
}

// Sets a request instead of posting, so messages already queued still come first. A second call
// before WM_QUIT is taken replaces the exit code.
void PostQuitMessage(int nExitCode) { Ctx().queue.RequestQuit(nExitCode); }

BOOL InSendMessage(void) { return FALSE; }

LONG GetMessageTime(void) { return Ctx().input.message_time; }

DWORD GetMessagePos(void) { return Ctx().input.message_pos; }

UINT SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc) {
    // Window 0 is accepted for a timer tied to no window; a window that is not local is refused
    // with 0.
    if (hwnd != 0 && !IsLocalWindow(hwnd)) return 0;
    return Ctx().timers.Set(hwnd, idTimer, uTimeout, tmprc, win16::Time().MonotonicMs());
}

BOOL KillTimer(HWND hwnd, UINT idTimer) { return Ctx().timers.Kill(hwnd, idTimer) ? TRUE : FALSE; }

// Wraps to 0 after about 49.7 days, so measure a span by unsigned subtraction, not by comparing
// two readings.
DWORD GetTickCount(void) { return static_cast<DWORD>(win16::Time().MonotonicMs()); }

DWORD GetCurrentTime(void) { return GetTickCount(); }
