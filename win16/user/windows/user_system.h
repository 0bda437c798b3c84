// Starting and ending USER, for the platform's main() and for tests.
#pragma once

#include <memory>

#include "user/presentation.h"

namespace win16::user {

struct UserConfig {
    // Null: USER's own headless presentation (user/headless/).
    std::unique_ptr<Presentation> presentation;
};

// Starts USER afresh: no windows, classes, timers, menus or messages but
// the platform's own (the desktop, the system classes). A program that
// calls USER before anyone started it gets a headless one.
void StartUser(UserConfig config = {});
// Drops everything without sending a message. Event sources (which belong
// to their owners) stay registered.
void StopUser();

// The screen has gone for good (the X server ended): every open message box
// answers with its default button, the program's windows are closed as if
// the user had closed them (so that it saves what it keeps), and its loop
// is told to end.
void ScreenGone();

}  // namespace win16::user
