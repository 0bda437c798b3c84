#include "backend/host_libraries.h"

#include "backend/alsa/alsa_backend.h"
#include "backend/freetype/freetype_backend.h"
#include "dbus/notification_host.h"
#include "gdi/font_rasterizer.h"
#include "mmsystem/sound_system.h"
#include "user/windows/desktop_notes.h"

namespace win16 {

void PlugHostLibraries() {
    gdi::SetHostRasterizer(freetype::CreateRasterizer);
    mmsystem::SetHostSound(mmsystem::HostSound{alsa::MakeDevices, alsa::MakePcmSink});
    user::SetNoteHostMaker(dbus::MakeNotificationHost);
}

void LoadTextLibrariesAhead() { freetype::LoadAhead(); }

}  // namespace win16
