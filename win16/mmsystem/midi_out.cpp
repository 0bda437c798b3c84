// midiOut*: the MIDI output devices, opened one handle each.
#include <array>

#include "mmsystem/active_sound.h"
#include "win16/mmsystem.h"

namespace {

using win16::mmsystem::ActiveSound;
using win16::mmsystem::MidiOpenError;

UINT ToResult(MidiOpenError error) {
    switch (error) {
        case MidiOpenError::kNone:
            return MMSYSERR_NOERROR;
        case MidiOpenError::kBadDevice:
            return MMSYSERR_BADDEVICEID;
        case MidiOpenError::kAllocated:
            return MMSYSERR_ALLOCATED;
        case MidiOpenError::kFailed:
            break;
    }
    return MMSYSERR_ERROR;
}

// A free handle; 0 stays "none".
HMIDIOUT FreeHandle(const ActiveSound& active) {
    for (unsigned h = 1; h <= 0xFFFF; h++)
        if (active.midi_ports.count(static_cast<HMIDIOUT>(h)) == 0) return static_cast<HMIDIOUT>(h);
    return 0;
}

// How many bytes a channel or system message has, by its status byte.
size_t MessageLength(uint8_t status) {
    if (status < 0x80) return 2;  // running status: two data bytes
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0:
            return 2;
        case 0xF0:
            if (status == 0xF1 || status == 0xF3) return 2;
            if (status == 0xF2) return 3;
            return 1;
        default:
            return 3;
    }
}

}  // namespace

UINT WINAPI midiOutGetNumDevs(void) {
    return win16::mmsystem::WithActiveSound([](auto& active) { return active.devices->MidiOutCount(); });
}

UINT WINAPI midiOutOpen(LPHMIDIOUT lphMidiOut, UINT uDeviceID, DWORD dwCallback, DWORD dwInstance, DWORD dwFlags) {
    if (lphMidiOut == nullptr) return MMSYSERR_INVALPARAM;
    *lphMidiOut = 0;
    if ((dwFlags & CALLBACK_TYPEMASK) != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
    return win16::mmsystem::WithActiveSound([&](ActiveSound& active) -> UINT {
        const unsigned count = active.devices->MidiOutCount();
        UINT device = uDeviceID;
        if (device == MIDI_MAPPER) {
            // The mapper plays on the first device.
            if (count == 0) return MIDIERR_NODEVICE;
            device = 0;
        }
        if (device >= count) return MMSYSERR_BADDEVICEID;
        const HMIDIOUT handle = FreeHandle(active);
        if (handle == 0) return MMSYSERR_NOMEM;
        auto opened = active.devices->OpenMidiOut(device);
        if (opened.error != MidiOpenError::kNone) return ToResult(opened.error);
        active.midi_ports[handle] = std::move(opened.port);
        *lphMidiOut = handle;
        return MMSYSERR_NOERROR;
    });
}

UINT WINAPI midiOutClose(HMIDIOUT hMidiOut) {
    return win16::mmsystem::WithActiveSound(
        [&](ActiveSound& active) -> UINT { return active.midi_ports.erase(hMidiOut) == 1 ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE; });
}

UINT WINAPI midiOutShortMsg(HMIDIOUT hMidiOut, DWORD dwMsg) {
    return win16::mmsystem::WithActiveSound([&](ActiveSound& active) -> UINT {
        const auto found = active.midi_ports.find(hMidiOut);
        if (found == active.midi_ports.end()) return MMSYSERR_INVALHANDLE;
        const std::array<uint8_t, 3> bytes = {static_cast<uint8_t>(dwMsg), static_cast<uint8_t>(dwMsg >> 8),
                                              static_cast<uint8_t>(dwMsg >> 16)};
        const size_t length = MessageLength(bytes[0]);
        return found->second->Send({bytes.data(), length}) ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
    });
}
