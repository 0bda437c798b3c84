// Starting and ending USER, for the platform's main() and for tests.
#pragma once

#include <memory>

#include "user/presentation.h"

namespace win16::user {

struct UserConfig {
    // Null: the headless backend.
    std::unique_ptr<Presentation> presentation;
};

// Starts USER afresh: no windows, classes, timers, menus or messages but
// the platform's own (the desktop, the system classes). A program that
// calls USER before anyone started it gets a headless one.
void StartUser(UserConfig config = {});
// Drops everything without sending a message. Event sources (which belong
// to their owners) stay registered.
void StopUser();

}  // namespace win16::user
