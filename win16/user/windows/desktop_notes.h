// The notes a program shows on the desktop (ShowDesktopNote), and the host
// that carries them there (the session bus's notification server, plugged
// in by the program's start; tests plug in their own). The host is made at
// the first note, so a program that shows none never reaches for a bus.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win16/types.h"

namespace win16::user {

// What a note says, in UTF-8.
struct NoteContent {
    std::string app_name;
    std::string icon;
    std::string summary;
    std::string body;
    uint8_t urgency = 1;
    // Each button: the key it answers with, and its label.
    std::vector<std::pair<std::string, std::string>> buttons;
};

// What the host reports about the notes it shows, by USER's own numbers.
class NoteEvents {
public:
    virtual ~NoteEvents() = default;
    virtual void Answered(uint32_t note, std::string_view button) = 0;
    virtual void Closed(uint32_t note) = 0;
};

class NoteHost {
public:
    virtual ~NoteHost() = default;
    // False where nothing shows notes.
    virtual bool Show(uint32_t note, const NoteContent& content) = 0;
    virtual void Close(uint32_t note) = 0;
};

using NoteHostMaker = std::function<std::unique_ptr<NoteHost>(NoteEvents& events)>;
// The host for the notes of the program (none: no note is ever shown).
void SetNoteHostMaker(NoteHostMaker maker);

// USER's table of the notes it showed: who gets their buttons' commands.
class DesktopNotes final : public NoteEvents {
public:
    DesktopNotes() = default;
    // A program that ends takes its notes with it: their buttons would
    // answer nobody.
    ~DesktopNotes() override;
    DesktopNotes(const DesktopNotes&) = delete;
    DesktopNotes& operator=(const DesktopNotes&) = delete;

    HANDLE Show(HWND owner, LPARAM lParam, NoteContent content, std::vector<UINT> commands);
    bool Close(HANDLE note);

    void Answered(uint32_t note, std::string_view button) override;
    void Closed(uint32_t note) override;

private:
    struct Shown {
        HWND owner;
        LPARAM lParam;
        std::vector<UINT> commands;  // by the button's position, its key
    };
    HANDLE NextHandle();

    std::unique_ptr<NoteHost> host_;
    std::map<HANDLE, Shown> shown_;
    HANDLE last_ = 0;
};

}  // namespace win16::user
