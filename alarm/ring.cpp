#include "alarm/ring.h"

#include "alarm/desknote.h"
#include "alarm/notice.h"
#include "app/settings.h"
#include "res/resource.h"
#include "sound/wave.h"

SHORT RingingAlarm;
SHORT AlarmSoundLooping;

#define ALARM_BEEP_REPEATS 3

static void PlayAlarmBeeps(int times) {
    BeginVolumeOverride();
    for (int i = 0; i < times; i++) PlayWaveResource("WPIPIPI");
    AlarmSoundLooping = 0;
    EndVolumeOverride();
}

// A looping file keeps the clock's volume until its notice is closed.
static void PlayAlarmFile(const AlarmEntry* alarm) {
    BeginVolumeOverride();
    if (alarm->AlarmLoop == 1) {
        sndPlaySound(alarm->AlarmWaveFileN, SND_ASYNC | SND_LOOP | SND_NODEFAULT);
        AlarmSoundLooping = 1;
        return;
    }
    sndPlaySound(alarm->AlarmWaveFileN, SND_NODEFAULT);
    AlarmSoundLooping = 0;
    EndVolumeOverride();
}

static void PlayAlarmSound(const AlarmEntry* alarm) {
    switch (alarm->AlarmSound) {
    case IDC_ALARMSOUND_WAVE:
        PlayAlarmFile(alarm);
        break;
    case IDC_ALARMSOUND_BEEP:
        PlayAlarmBeeps(ALARM_BEEP_REPEATS);
        break;
    case IDC_ALARMSOUND_NONE:
        AlarmSoundLooping = 0;
        break;
    default:
        PlayAlarmBeeps(1);
        break;
    }
}

void RingAlarm(SHORT index) {
    if (index < 0 || index >= ALARM_COUNT) return;
    const AlarmEntry* alarm = &Settings.Alarm[index];
    RingingAlarm = index;
    // One notice at a time, whichever alarm opened it; it opens before the
    // sound starts.
    BOOL shown = alarm->AlarmPopup == IDC_POPUP_WINDOW || alarm->AlarmPopup == IDC_POPUP_MESSAGE;
    if (shown && !AlarmNoticeWindow) AlarmNoticeWindow = OpenAlarmNotice(alarm->AlarmPopup);
    if (shown) NoteAlarmOnDesktop(index);
    PlayAlarmSound(alarm);
}
