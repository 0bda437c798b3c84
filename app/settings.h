// The settings record: every persistent setting of the clock and its five
// alarms, one global instance that every part reads and changes directly.
// Enumerated fields hold the id of the radio button that selects them.
#pragma once

#include <windows.h>

#define ALARM_COUNT         5
#define WAVE_PATH_SIZE      80      // a path of at most 79 bytes
#define ALARM_MESSAGE_SIZE  101     // a message of at most 100 bytes

typedef struct tagAlarmEntry {
    SHORT AlarmEnable;
    SHORT AlarmSound;
    SHORT AlarmPopup;
    char  AlarmMsgString[ALARM_MESSAGE_SIZE];
    SHORT AlarmHour;
    SHORT AlarmMin;
    SHORT AlarmLoop;
    char  AlarmWaveFileN[WAVE_PATH_SIZE];
    SHORT AlarmWindowAutoDestroy;
    SHORT AlarmDayOrWeek;
    SHORT AlarmWeek;
    SHORT AlarmEveryYear;
    SHORT AlarmYear;
    SHORT AlarmMonth;
    SHORT AlarmDay;
    SHORT AlarmEYear;
} AlarmEntry;

typedef struct tagSETTINGS {
    SHORT  IntervalTime;
    SHORT  PreChime;
    SHORT  NEndingOfWord;
    SHORT  ZeroHto12H;
    SHORT  Hour24;
    SHORT  TalkAmPm;
    SHORT  TimeSound;
    char   NTimeWaveFile[WAVE_PATH_SIZE];
    SHORT  AnimateIcon;
    SHORT  CaptionType;
    int8_t GarbageCollection;
    SHORT  BringIconToTop;
    SHORT  TalkStartUp;
    SHORT  CommCheck;
    SHORT  RestorePosition;
    SHORT  IconPosX;
    SHORT  IconPosY;
    SHORT  HideIcon;
    SHORT  CheckMIDI;
    SHORT  SetVolume;
    SHORT  WaveVolume;
    SHORT  EnableAllAlarm;
    SHORT  SnoozeMinutes;   // how long the desktop's snooze puts an alarm off; 0: no notification
    AlarmEntry Alarm[ALARM_COUNT];
} SETTINGS;

extern SETTINGS Settings;
