// The desktop's notification server (org.freedesktop.Notifications on the
// session bus) as the host of USER's desktop notes. The bus is opened at
// the first note, and again after it went away; where no bus or no server
// runs, a note is refused.
#pragma once

#include <memory>

#include "user/windows/desktop_notes.h"

namespace win16::dbus {

std::unique_ptr<user::NoteHost> MakeNotificationHost(user::NoteEvents& events);

}  // namespace win16::dbus
