#include "settings/settings.h"

// The values before any code runs; WM_CREATE and the settings file lay their
// values over these.
SETTINGS Settings = {
    .IntervalTime = 0,
    .PreChime = 1,
    .NEndingOfWord = 0,
    .ZeroHto12H = 0,
    .Hour24 = 0,
    .TalkAmPm = 0,
    .TimeSound = 0,
    .NTimeWaveFile = "",
    .AnimateIcon = 0,
    .CaptionType = 160,
    .GarbageCollection = 0,
    .BringIconToTop = 0,
    .TalkStartUp = 0,
    .CommCheck = 0,
    .RestorePosition = 0,
    .IconPosX = 0,
    .IconPosY = 0,
    .HideIcon = 0,
    .CheckMIDI = 0,
    .SetVolume = 0,
    .WaveVolume = 0,
    .EnableAllAlarm = 1,
    .Alarm = {},
};
