/*
 * Shows a program's notes through a host made on the first request, and turns a pressed button
 * back into a posted WM_COMMAND. ShowDesktopNote copies the caller's structure into UTF-8 content
 * and a matching list of command ids. Show then hands the content to the host and keeps owner,
 * lParam and ids in shown_ under a fresh handle. The host reports back by that handle through
 * Answered and Closed, and a handle with no entry is ignored.
 */
#include "user/windows/desktop_notes.h"

#include <algorithm>
#include <charconv>

#include "kernel/cp932.h"
#include "user/windows/context.h"
#include "win16/notify.h"
#include "win16/user.h"

namespace win16::user {

namespace {

NoteHostMaker& HostMaker() {
    static NoteHostMaker maker;
    return maker;
}

std::string Utf8(LPCSTR text) { return text == nullptr ? std::string() : cp932::ToUtf8(text); }

// A button answers with its position.
std::string ButtonKey(size_t position) { return std::to_string(position); }

}  // namespace

void SetNoteHostMaker(NoteHostMaker maker) { HostMaker() = std::move(maker); }

DesktopNotes::~DesktopNotes() {
    if (!host_) return;
    for (const auto& [note, shown] : shown_) host_->Close(note);
}

HANDLE DesktopNotes::NextHandle() {
    // The 16-bit counter wraps from 0xFFFF to 0, which callers read as failure, so 0 is skipped
    // along with handles still on show.
    do {
        last_ = static_cast<HANDLE>(last_ + 1);
    } while (last_ == 0 || shown_.count(last_) != 0);
    return last_;
}

HANDLE DesktopNotes::Show(HWND owner, LPARAM lParam, NoteContent content, std::vector<UINT> commands) {
    // Without a maker, or with one that returns null, host_ stays empty and the next call tries
    // again.
    if (!host_ && HostMaker()) host_ = HostMaker()(*this);
    if (!host_) return 0;
    const HANDLE note = NextHandle();
    if (!host_->Show(note, content)) return 0;
    // Recorded only once the host has accepted, so a refused note leaves no entry.
    shown_[note] = Shown{owner, lParam, std::move(commands)};
    return note;
}

bool DesktopNotes::Close(HANDLE note) {
    auto shown = shown_.find(note);
    if (shown == shown_.end()) return false;
    // Erased before the host is told, so a Closed reported from inside host_->Close finds nothing
    // left to do.
    shown_.erase(shown);
    host_->Close(note);
    return true;
}

void DesktopNotes::Answered(uint32_t note, std::string_view button) {
    // Without this check 0x10005 would be cut to 5 and answer for another note.
    if (note > 0xFFFF) return;
    auto shown = shown_.find(static_cast<HANDLE>(note));
    if (shown == shown_.end()) return;
    size_t position = 0;
    auto [end, failed] = std::from_chars(button.data(), button.data() + button.size(), position);
    // The whole key must be a number: "1" passes, "1x" and an empty key do not.
    if (failed != std::errc() || end != button.data() + button.size()) return;
    if (position >= shown->second.commands.size()) return;
    PostMessage(shown->second.owner, WM_COMMAND, static_cast<WPARAM>(shown->second.commands[position]),
                shown->second.lParam);
}

void DesktopNotes::Closed(uint32_t note) {
    if (note <= 0xFFFF) shown_.erase(static_cast<HANDLE>(note));
}

}  // namespace win16::user

using win16::user::Ctx;

HANDLE WINAPI ShowDesktopNote(const DESKTOPNOTE* lpNote) {
    if (lpNote == nullptr) return 0;
    win16::user::NoteContent content;
    content.app_name = win16::user::Utf8(lpNote->lpszAppName);
    content.icon = win16::user::Utf8(lpNote->lpszIcon);
    content.summary = win16::user::Utf8(lpNote->lpszSummary);
    content.body = win16::user::Utf8(lpNote->lpszBody);
    content.urgency = static_cast<uint8_t>(std::min<UINT>(lpNote->uUrgency, DNU_CRITICAL));
    std::vector<UINT> commands;
    // The key is the index i, so both lists must grow in step for Answered to find the right id.
    for (UINT i = 0; i < std::min<UINT>(lpNote->cButtons, DN_MAXBUTTONS); i++) {
        content.buttons.emplace_back(win16::user::ButtonKey(i), win16::user::Utf8(lpNote->Buttons[i].lpszText));
        commands.push_back(lpNote->Buttons[i].wID);
    }
    return Ctx().notes.Show(lpNote->hwndOwner, lpNote->lParam, std::move(content), std::move(commands));
}

BOOL WINAPI CloseDesktopNote(HANDLE hNote) { return Ctx().notes.Close(hNote) ? TRUE : FALSE; }
