// The host's sound, text and bus libraries, handed to the core: ALSA plays
// what sndPlaySound and the wave and MIDI functions play, fontconfig and
// FreeType draw the text, libdbus carries desktop notes to the session
// bus's notification server. The display is chosen apart (presentation_from_
// environment.h), since it may be none at all.
#pragma once

namespace win16 {

void PlugHostLibraries();
// For a program that shows windows: the text libraries start loading now,
// beside the rest of its start.
void LoadTextLibrariesAhead();

}  // namespace win16
